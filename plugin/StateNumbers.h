#pragma once

#include <string>
#include <string_view>

// Numbers in the saved state's XML: written as "%.9g" and read as the C library reads a decimal number,
// both in the "C" locale whatever locale the host process has set.
namespace tarnavel
{
// The float widened to double and printed with nine significant digits ("0.00999999978", "1", "0.5").
std::string formatStateNumber (float value);

// Leading white space, a sign, digits with a point and an exponent, or the words inf and nan in any
// case; reading stops at the first character that cannot continue the number; no number gives 0.
double readStateNumber (std::string_view text) noexcept;
} // namespace tarnavel

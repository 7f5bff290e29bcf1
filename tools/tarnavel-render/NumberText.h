#pragma once

#include <optional>
#include <string_view>

// Strict readers for numbers on the command line: the whole text must be the number, in any locale.
namespace tarnavel::render
{
// A decimal number: optional sign, digits with an optional point, an optional exponent. No inf, nan or hex.
std::optional<double> parseDecimal (std::string_view text);

// Digits only, no sign, at most the given value.
std::optional<long long> parseWholeNumber (std::string_view text, long long maximum);
} // namespace tarnavel::render

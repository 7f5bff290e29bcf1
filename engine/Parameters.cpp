/*
 * Parameter name lookup, rounding and the channel parameter's text in both directions, all read
 * from the table in Parameters.h. A channel value maps to a channel by multiplying by 16 and
 * rounding half to even, and text maps back by dividing by 16. Only parameters whose text form is
 * channel get text or a value from text.
 */
#include "Parameters.h"

#include <cmath>
#include <cstdint>

namespace tarnavel
{
namespace
{
constexpr float channelSteps = 16.0f;
constexpr std::string_view anyChannel = "Any";

// Space, tab, line feed, vertical tab, form feed and carriage return.
bool isSpace (char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
char lower (char c) noexcept { return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c; }

std::string_view trimmed (std::string_view text) noexcept
{
    while (! text.empty() && isSpace (text.front()))
        text.remove_prefix (1);
    while (! text.empty() && isSpace (text.back()))
        text.remove_suffix (1);
    return text;
}

bool equalsIgnoringCase (std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower (a[i]) != lower (b[i]))
            return false;
    return true;
}

// Leading white space, an optional minus and the digits that follow; no digits give 0. Wraps around as an
// unsigned 32-bit number on overflow, as hosts' own integer reading does.
int32_t leadingInteger (std::string_view text) noexcept
{
    text = trimmed (text);
    const bool negative = ! text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix (1);

    uint32_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            break;
        value = value * 10u + (uint32_t) (c - '0');
    }
    // Negation is done unsigned, so "-2147483648" gives INT32_MIN without signed overflow.
    return negative ? (int32_t) (0u - value) : (int32_t) value;
}
} // namespace

const char* parameterName (int index) noexcept
{
    return isValidParameterIndex (index) ? parameterTable[(size_t) index].hostName : "";
}

int32_t roundHalfToEven (float value) noexcept
{
    // nearbyint rounds ties to even in the default rounding mode; values beyond int32 saturate, NaN gives 0
    if (! (value == value))
        return 0;
    const auto rounded = std::nearbyint ((double) value);
    // Ties go to even: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2.
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    return (int32_t) rounded;
}

// For example 0.03125 gives 0.5, rounded to 0 (any), and 0.09375 gives 1.5, rounded to 2.
int32_t channelFromParameter (float value) noexcept { return roundHalfToEven (value * channelSteps); }

std::string parameterText (int index, float value)
{
    if (! isValidParameterIndex (index) || parameterTable[(size_t) index].text != TextForm::channel)
        return {};

    const auto channel = channelFromParameter (value);
    return channel == 0 ? std::string (anyChannel) : std::to_string (channel);
}

std::optional<float> parameterValueFromText (int index, std::string_view text) noexcept
{
    if (! isValidParameterIndex (index) || parameterTable[(size_t) index].text != TextForm::channel)
        return {};

    // "any" in any case gives 0; "5" gives 5 / 16 = 0.3125, which channelFromParameter maps back
    // to 5.
    return equalsIgnoringCase (trimmed (text), anyChannel) ? 0.0f : (float) leadingInteger (text) / channelSteps;
}

int findParameter (const std::string& name) noexcept
{
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& info = parameterTable[(size_t) i];
        // Entries with an empty host name are found by internal name only, so an empty name never
        // matches them through hostName.
        if (name == info.internalName || (info.hostName[0] != 0 && name == info.hostName))
            return i;
    }
    return -1;
}
} // namespace tarnavel

/*
 * Strict readers for numbers given on the command line. looksDecimal checks the form of the whole
 * text first, so a number with any other text around it is refused. After that, std::from_chars
 * converts the text, which gives the same result in any locale. Whole numbers must be digits only,
 * and they are also checked against a caller's maximum.
 */
#include "NumberText.h"

#include <charconv>

namespace tarnavel::render
{
namespace
{
bool isDigit (char c) { return c >= '0' && c <= '9'; }

size_t skipDigits (std::string_view text, size_t position)
{
    while (position < text.size() && isDigit (text[position]))
        ++position;
    return position;
}

bool looksDecimal (std::string_view text)
{
    size_t position = 0;
    if (position < text.size() && (text[position] == '+' || text[position] == '-'))
        ++position;

    const auto integerEnd = skipDigits (text, position);
    auto fractionEnd = integerEnd;
    if (fractionEnd < text.size() && text[fractionEnd] == '.')
        fractionEnd = skipDigits (text, fractionEnd + 1);

    // Digits on both sides of the point are counted, so ".5" and "5." pass but ".", "+." or "" do
    // not. For ".5": integerEnd=0, fractionEnd=2, digitCount=0+1=1.
    const auto digitCount = (integerEnd - position) + (fractionEnd > integerEnd ? fractionEnd - integerEnd - 1 : 0);
    if (digitCount == 0)
        return false;

    position = fractionEnd;
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E'))
    {
        ++position;
        if (position < text.size() && (text[position] == '+' || text[position] == '-'))
            ++position;
        const auto exponentEnd = skipDigits (text, position);
        // An exponent mark needs at least one digit, so "1e" and "1e+" are refused.
        if (exponentEnd == position)
            return false;
        position = exponentEnd;
    }

    return position == text.size();
}
} // namespace

std::optional<double> parseDecimal (std::string_view text)
{
    // Checking the form first keeps out "inf", "nan" and hex, which from_chars itself would
    // accept.
    if (! looksDecimal (text))
        return std::nullopt;

    // from_chars takes no leading plus sign.
    if (text.front() == '+')
        text.remove_prefix (1);

    double value = 0.0;
    const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), value);
    // Beyond the range of double (either way) counts as no number.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;

    return value;
}

std::optional<long long> parseWholeNumber (std::string_view text, long long maximum)
{
    // The digit check refuses any sign before from_chars sees it; too many digits make from_chars
    // report out of range, so nothing overflows.
    if (text.empty() || skipDigits (text, 0) != text.size())
        return std::nullopt;

    long long value = 0;
    const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > maximum)
        return std::nullopt;

    return value;
}
} // namespace tarnavel::render

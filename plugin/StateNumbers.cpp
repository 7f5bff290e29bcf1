#include "StateNumbers.h"

#include <charconv>
#include <limits>

namespace tarnavel
{
namespace
{
bool isCSpace (char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
char lower (char c) noexcept { return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c; }

bool startsWithWord (std::string_view text, std::string_view word) noexcept
{
    if (text.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (lower (text[i]) != word[i])
            return false;
    return true;
}

// Length of the longest prefix that is a decimal number without sign, or 0 when there is none.
size_t decimalPrefixLength (std::string_view text) noexcept
{
    size_t n = 0, digits = 0;
    while (n < text.size() && isDigit (text[n]))
        ++n, ++digits;
    if (n < text.size() && text[n] == '.')
        for (++n; n < text.size() && isDigit (text[n]); ++n)
            ++digits;
    if (digits == 0)
        return 0;

    if (n < text.size() && lower (text[n]) == 'e')
    {
        auto e = n + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        if (e < text.size() && isDigit (text[e]))
        {
            while (e < text.size() && isDigit (text[e]))
                ++e;
            n = e;
        }
    }
    return n;
}

// Whether a decimal number that a double cannot hold is too large (rather than too small): its decimal
// exponent, with the exponent text read saturating, is non-negative.
bool isTooLarge (std::string_view number) noexcept
{
    size_t n = 0;
    while (n < number.size() && number[n] == '0')
        ++n;
    long long integerDigits = 0, leadingZeros = 0;
    while (n < number.size() && isDigit (number[n]))
        ++n, ++integerDigits;
    if (n < number.size() && number[n] == '.')
        for (++n; integerDigits == 0 && n < number.size() && number[n] == '0'; ++n)
            ++leadingZeros;
    while (n < number.size() && lower (number[n]) != 'e')
        ++n;

    long long exponent = 0;
    if (n < number.size())
    {
        const bool negative = ++n < number.size() && number[n] == '-';
        if (n < number.size() && (number[n] == '+' || number[n] == '-'))
            ++n;
        for (; n < number.size(); ++n)
            exponent = exponent < 1000000000LL ? exponent * 10 + (number[n] - '0') : exponent;
        exponent = negative ? -exponent : exponent;
    }
    return (integerDigits > 0 ? exponent + integerDigits - 1 : exponent - leadingZeros - 1) >= 0;
}
} // namespace

std::string formatStateNumber (float value)
{
    // std::to_chars with a precision prints exactly as printf's %g does in the "C" locale, and never
    // consults the process locale.
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), (double) value, std::chars_format::general, 9);
    return std::string (text, result.ptr);
}

double readStateNumber (std::string_view text) noexcept
{
    size_t p = 0;
    while (p < text.size() && isCSpace (text[p]))
        ++p;

    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';

    const auto rest = text.substr (p);
    const double sign = negative ? -1.0 : 1.0;
    if (startsWithWord (rest, "inf"))
        return sign * std::numeric_limits<double>::infinity();
    if (startsWithWord (rest, "nan"))
        return std::numeric_limits<double>::quiet_NaN();

    const auto length = decimalPrefixLength (rest);
    if (length == 0)
        return 0.0;

    const auto number = rest.substr (0, length);
    double value = 0.0;
    const auto result = std::from_chars (number.data(), number.data() + number.size(), value,
                                         std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Too large gives infinity and too small gives zero, as the C library's reader does.
        value = isTooLarge (number) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return sign * value;
}
} // namespace tarnavel

/*
 * Turns a picture's start and end parameter values into marker indices and into a window of at
 * least two ordered table positions, and finds which picture's window a parameter sets.
 */
#include "WindowRule.h"

#include "Parameters.h"

#include <algorithm>

namespace tarnavel
{
namespace
{
constexpr auto lastIndex = (int32_t) markerScale;
} // namespace

int32_t markerIndex (float value) noexcept
{
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (! (value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return lastIndex;
    return roundHalfToEven (value * markerScale);
}

WindowBounds windowFromParameters (float startValue, float endValue) noexcept
{
    const int32_t start = std::min (markerIndex (startValue), lastIndex - 1);
    return { start, std::max (markerIndex (endValue), start + 1) };
}

float markerValue (int32_t index) noexcept { return (float) index / markerScale; }

int windowPictureOfParameter (int index) noexcept
{
    if (! isValidParameterIndex (index))
        return -1;
    const auto& info = parameterTable[(size_t) index];
    return info.derivation == Derivation::windowStart || info.derivation == Derivation::windowEnd ? info.slot : -1;
}
} // namespace tarnavel

#include "WindowRule.h"

#include "Parameters.h"

#include <algorithm>

namespace tarnavel
{
namespace
{
constexpr int32_t lastIndex = 65535;
} // namespace

int32_t markerIndex (float value) noexcept
{
    if (! (value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return lastIndex;
    return roundHalfToEven (value * 65535.0f);
}

WindowBounds windowFromParameters (float startValue, float endValue) noexcept
{
    const int32_t start = std::min (markerIndex (startValue), lastIndex - 1);
    return { start, std::max (markerIndex (endValue), start + 1) };
}

int windowPictureOfParameter (int index) noexcept
{
    switch (index)
    {
        case Osc1Start:
        case Osc1End: return 0;
        case Osc2Start:
        case Osc2End: return 1;
        default: return -1;
    }
}
} // namespace tarnavel

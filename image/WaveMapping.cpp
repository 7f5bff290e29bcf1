#include "WaveMapping.h"

#include <cmath>

namespace tarnavel
{
int64_t nearestFrame (int i, int64_t length) noexcept
{
    constexpr uint64_t divisor = 65535;
    if (length <= 1 || i <= 0)
        return 0;

    // Exact in 128 bits; the divisor is odd, so a remainder of exactly one half never occurs.
    const auto product = (unsigned __int128) (uint64_t) i * (uint64_t) (length - 1);
    auto frame = (uint64_t) (product / divisor);
    if ((uint64_t) (product % divisor) * 2 > divisor)
        ++frame;
    return (int64_t) frame;
}

float limitedSample (float sample) noexcept
{
    if (std::isnan (sample))
        return 0.0f;
    return sample < -1.0f ? -1.0f : sample > 1.0f ? 1.0f : sample;
}

uint8_t greyLevel (float sample) noexcept
{
    const float u = 0.5f * sample + 0.5f;
    if (u <= 0.0f)
        return 0;
    if (u >= 1.0f)
        return 255;
    return (uint8_t) (u * 255.0f);
}
} // namespace tarnavel

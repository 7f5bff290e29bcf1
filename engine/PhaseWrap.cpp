#include "PhaseWrap.h"

#include <cmath>

namespace tarnavel
{
namespace
{
constexpr float exactLimit = 16777216.0f; // 2^24: below it a float's spacing divides every whole period

// Phases above the window: every subtraction of a whole period is exact, so n of them are p - n * period.
double wrapDown (double p, double start, double end, double period) noexcept
{
    double r = p - std::ceil ((p - end) / period) * period;
    while (r > end)
        r -= period;
    while (r <= start)
        r += period;
    return r;
}

// Phases below the window. Additions are exact while the sum stays in the binade of the phase (or, for a
// negative phase, while it stays at or below zero); those runs are taken in one jump and only the steps that
// leave a binade are done one at a time in float, where they round exactly as the repeated form rounds.
float wrapUp (float p, float start, float period) noexcept
{
    const double d = period;
    for (int guard = 0; guard < 512 && p < start; ++guard)
    {
        double limit;
        if (p < 0.0f)
        {
            limit = 0.0; // sums up to and including zero are exact
            double n = std::floor (-(double) p / d);
            while (n > 0.0 && (double) p + n * d > limit)
                n -= 1.0;
            while ((double) p + (n + 1.0) * d <= limit)
                n += 1.0;
            p = (float) ((double) p + n * d);
            if (! (p < start))
                break;
            if (p < 0.0f)
                p = p + period;
            continue;
        }

        int exponent = 0;
        std::frexp ((double) p, &exponent);
        limit = p > 0.0f ? std::ldexp (1.0, exponent) : 0.0;
        if (limit > start)
            limit = start;
        if (limit > (double) p)
        {
            // largest n with p + n d < limit
            double n = std::ceil ((limit - (double) p) / d) - 1.0;
            if (n < 0.0)
                n = 0.0;
            while (n > 0.0 && (double) p + n * d >= limit)
                n -= 1.0;
            while ((double) p + (n + 1.0) * d < limit)
                n += 1.0;
            p = (float) ((double) p + n * d);
        }
        p = p + period;
    }
    return p;
}

float reduceByRemainder (float p, float start, float period) noexcept
{
    double r = std::fmod ((double) p - start, (double) period);
    if (r < 0.0)
        r += period;
    return (float) (start + r);
}
} // namespace

float wrapOutsideWindow (float p, float start, float end) noexcept
{
    const float period = end - start;
    if (! (period > 0.0f) || ! std::isfinite (p))
        return start;
    if (std::fabs (p) >= exactLimit)
        return reduceByRemainder (p, start, period);
    if (p > end)
        return (float) wrapDown (p, start, end, period);

    const float wrapped = wrapUp (p, start, period);
    return wrapped >= start && wrapped <= end ? wrapped : reduceByRemainder (p, start, period);
}
} // namespace tarnavel

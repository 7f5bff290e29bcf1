#pragma once

// The colour model of the picture conversion, on lanes of pixels: each lane runs the model's float operations in their
// written order (red tested first, then green; the hue divided by 6), so it gives exactly the values of a
// pixel-by-pixel conversion. Used with the SSE2 lanes and, in the AVX source, with the AVX lanes.
#include "Lanes.h"

namespace tarnavel::lanes
{
template <class F>
struct ColourLanes
{
    F brightness, hue, saturation; // each mapped to -1..1
};

template <class F>
[[gnu::always_inline]] inline ColourLanes<F> colourModel (F r, F g, F b) noexcept
{
    const F zero = splat<F> (0.0f), one = splat<F> (1.0f), two = splat<F> (2.0f);
    const F hi = greater (r, greater (g, b));
    const F lo = lesser (r, lesser (g, b));
    const F v = hi / splat<F> (255.0f);
    const F range = hi - lo;
    const F s = select (hi == zero, zero, range / hi);
    const F k = one / range;
    const F rr = (hi - r) * k, gg = (hi - g) * k, bb = (hi - b) * k;
    F h = select (r == hi, bb - gg, select (g == hi, two + rr - bb, splat<F> (4.0f) + gg - rr));
    h = h / splat<F> (6.0f);
    h = select (h < zero, h + one, h);
    h = select (s == zero, zero, h);
    return { two * v - one, two * h - one, two * s - one };
}
} // namespace tarnavel::lanes

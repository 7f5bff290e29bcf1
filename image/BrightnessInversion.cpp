// The brightness inversion four pixels at a time. Each lane runs the colour model's float operations in
// their written order (as the picture conversion does) and the HSB-to-RGB rule with its sector choice made
// by masks, so every pixel gets exactly the bytes a pixel-by-pixel inversion gives.
#include "BrightnessInversion.h"

#include "engine/Lanes.h"

#include <cstddef>

namespace tarnavel
{
namespace
{
using namespace lanes;
constexpr int groupSize = 4; // pixels per group, one per lane

// Limited to 0..255 and rounded half to even: adding and removing 2^23 leaves the rounding to the float
// addition itself (to nearest, ties to even), which needs no library call on the baseline instruction set.
Ints roundedChannel (Floats value) noexcept
{
    const Floats twoPower23 = broadcast (8388608.0f);
    const Floats limited = greater (broadcast (0.0f), lesser (broadcast (255.0f), value));
    return truncated ((limited + twoPower23) - twoPower23);
}

struct Channels
{
    Floats red, green, blue;
};

Channels inverted (Channels in) noexcept
{
    const Floats zero = broadcast (0.0f), one = broadcast (1.0f), two = broadcast (2.0f);
    const auto [r, g, b] = in;

    // HSB as the pictures' tables compute it.
    const Floats hi = greater (r, greater (g, b));
    const Floats lo = lesser (r, lesser (g, b));
    const Floats v = hi / broadcast (255.0f);
    const Floats range = hi - lo;
    const Floats s = select (hi == zero, zero, range / hi);
    const Floats k = one / range; // not finite for greys, whose hue goes unused
    const Floats rr = (hi - r) * k, gg = (hi - g) * k, bb = (hi - b) * k;
    Floats h = select (r == hi, bb - gg, select (g == hi, two + rr - bb, broadcast (4.0f) + gg - rr));
    h = h / broadcast (6.0f);
    h = select (h < zero, h + one, h);

    // Back to RGB from (h, s, 1 - v); h lies in 0..1, so h - floor(h) is h, or 0 for h = 1.
    const Floats V = greater (zero, lesser (broadcast (255.0f), (one - v) * broadcast (255.0f)));
    const Floats h6 = select (h >= one, h - one, h) * broadcast (6.0f) + broadcast (0.00001f);
    const Floats sector = toFloats (truncated (h6));
    const Floats f = h6 - sector;
    const Floats a = V * (one - s);
    const Floats bf = V * (one - s * f);
    const Floats c = V * (one - s * (one - f));

    // (R, G, B) = (V, c, a), (b, V, a), (a, V, c), (a, b, V), (c, a, V) for sectors 0..4, (V, a, b) beyond.
    const Mask in0 = sector == zero, in1 = sector == one, in2 = sector == two;
    const Mask in3 = sector == broadcast (3.0f), in4 = sector == broadcast (4.0f);
    const Floats red = select (in1, bf, select (in2 | in3, a, select (in4, c, V)));
    const Floats green = select (in0, c, select (in1 | in2, V, select (in3, bf, a)));
    const Floats blue = select (in0 | in1, a, select (in2, c, select (in3 | in4, V, bf)));

    const Mask grey = s <= zero;
    return { select (grey, V, red), select (grey, V, green), select (grey, V, blue) };
}
} // namespace

void invertBrightnessOfPixels (uint8_t* firstPixel, int width, int height, int lineStride, int pixelStride) noexcept
{
    uint8_t unused[3] = {}; // stands in for the missing pixels of a line's short last group
    for (int y = 0; y < height; ++y)
    {
        uint8_t* line = firstPixel + (std::ptrdiff_t) y * lineStride;
        for (int x = 0; x < width; x += groupSize)
        {
            uint8_t* p[groupSize];
            for (int l = 0; l < groupSize; ++l)
                p[l] = x + l < width ? line + (std::ptrdiff_t) (x + l) * pixelStride : unused;

            // Lanes built from the bytes directly: a vector load of values just stored one by one would
            // wait for those stores to complete.
            const auto channel = [&p] (int c) { return make (p[0][c], p[1][c], p[2][c], p[3][c]); };
            const auto result = inverted ({ channel (2), channel (1), channel (0) });

            alignas (16) int32_t red[groupSize], green[groupSize], blue[groupSize];
            store (red, roundedChannel (result.red));
            store (green, roundedChannel (result.green));
            store (blue, roundedChannel (result.blue));
            for (int l = 0; l < groupSize; ++l)
            {
                p[l][0] = (uint8_t) blue[l];
                p[l][1] = (uint8_t) green[l];
                p[l][2] = (uint8_t) red[l];
            }
        }
    }
}
} // namespace tarnavel

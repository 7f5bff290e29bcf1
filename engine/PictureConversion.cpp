// Pixels to brightness, hue and saturation tables, four pixels at a time. Each lane runs the colour model's
// float operations in their written order (red tested first, then green; the hue divided by 6), so the tables
// hold exactly the values a pixel-by-pixel conversion gives.
#include "PictureConversion.h"

#include "Lanes.h"

namespace tarnavel
{
namespace
{
using namespace lanes;
constexpr auto relaxed = std::memory_order_relaxed;
} // namespace

void convertPixels (const uint8_t* firstPixel, int lineStride, int pixelStride, PictureTables& tables) noexcept
{
    convertPixelRegion (firstPixel, lineStride, pixelStride, tables, 0, 0, 256, 256);
}

void convertPixelRegion (const uint8_t* firstPixel, int lineStride, int pixelStride, PictureTables& tables, int x0,
                         int y0, int x1, int y1) noexcept
{
    const auto limit = [] (int v) { return v < 0 ? 0 : (v > 256 ? 256 : v); };
    x0 = limit (x0) & ~3;
    x1 = (limit (x1) + 3) & ~3;
    y0 = limit (y0);
    y1 = limit (y1);

    const Floats zero = broadcast (0.0f), one = broadcast (1.0f), two = broadcast (2.0f);
    for (int y = y0; y < y1; ++y)
    {
        const uint8_t* line = firstPixel + (ptrdiff_t) y * lineStride;
        for (int x = x0; x < x1; x += 4)
        {
            const uint8_t* p0 = line + (ptrdiff_t) x * pixelStride;
            const uint8_t* p1 = p0 + pixelStride;
            const uint8_t* p2 = p1 + pixelStride;
            const uint8_t* p3 = p2 + pixelStride;
            // bytes in blue, green, red order
            const Floats r = make (p0[2], p1[2], p2[2], p3[2]);
            const Floats g = make (p0[1], p1[1], p2[1], p3[1]);
            const Floats b = make (p0[0], p1[0], p2[0], p3[0]);

            const Floats hi = greater (r, greater (g, b));
            const Floats lo = lesser (r, lesser (g, b));
            const Floats v = hi / broadcast (255.0f);
            const Floats range = hi - lo;
            const Floats s = select (hi == zero, zero, range / hi);
            const Floats k = one / range;
            const Floats rr = (hi - r) * k, gg = (hi - g) * k, bb = (hi - b) * k;
            Floats h = select (r == hi, bb - gg, select (g == hi, two + rr - bb, broadcast (4.0f) + gg - rr));
            h = h / broadcast (6.0f);
            h = select (h < zero, h + one, h);
            h = select (s == zero, zero, h);

            alignas (16) float brightness[4], hue[4], saturation[4];
            store (brightness, two * v - one);
            store (hue, two * h - one);
            store (saturation, two * s - one);
            const int i = x + 256 * y;
            for (int l = 0; l < 4; ++l)
            {
                tables.brightness[i + l].store (brightness[l], relaxed);
                tables.hue[i + l].store (hue[l], relaxed);
                tables.saturation[i + l].store (saturation[l], relaxed);
            }
        }
    }
}
} // namespace tarnavel

/*
 * Turns each pixel into HSB brightness, hue and saturation, each scaled from 0..1 to -1..1; table
 * entry i comes from pixel (i & 255, i >> 8).
 */
#include "PictureConversion.h"

namespace tarnavel
{
void convertPixels (const uint8_t* firstPixel, int lineStride, int pixelStride, PictureTables& tables) noexcept
{
    for (int i = 0; i < tableSize; ++i)
    {
        const uint8_t* p = firstPixel + (i >> 8) * lineStride + (i & 255) * pixelStride;
        const float r = p[2], g = p[1], b = p[0];
        const float hi = r > g ? (r > b ? r : b) : (g > b ? g : b);
        const float lo = r < g ? (r < b ? r : b) : (g < b ? g : b);
        const float v = hi / 255.0f;
        float s = 0.0f, h = 0.0f;
        if (hi > 0.0f)
        {
            s = (hi - lo) / hi;
            if (s > 0.0f)
            {
                const float k = 1.0f / (hi - lo);
                const float rr = (hi - r) * k, gg = (hi - g) * k, bb = (hi - b) * k;
                // Red (255, 0, 0) gives hi 255 and bb = gg = 1, so h = 0 and hue -1; blue (0, 0,
                // 255) takes the last branch, h = 4 / 6, hue 0.33; any grey leaves s and h at 0.
                h = r == hi ? bb - gg : g == hi ? 2.0f + rr - bb : 4.0f + gg - rr;
                h = h / 6.0f;
                if (h < 0.0f)
                    h += 1.0f;
            }
        }
        tables.brightness[i].store (2.0f * v - 1.0f, std::memory_order_relaxed);
        tables.hue[i].store (2.0f * h - 1.0f, std::memory_order_relaxed);
        tables.saturation[i].store (2.0f * s - 1.0f, std::memory_order_relaxed);
    }
}
} // namespace tarnavel

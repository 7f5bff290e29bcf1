// Pixels to brightness, hue and saturation tables, four pixels at a time in SSE2 lanes, or eight in AVX lanes where
// the processor has them (PictureConversionAvx.cpp). Both run the colour model of ColourModelLanes.h, so the tables
// hold exactly the values a pixel-by-pixel conversion gives.
#include "PictureConversion.h"

#include "ColourModelLanes.h"
#include "PictureConversionAvx.h"

namespace tarnavel
{
namespace
{
using namespace lanes;
constexpr auto relaxed = std::memory_order_relaxed;

// Pixels x0 <= x < x1 (whole groups of four) of one line.
void convertLineInFours (const uint8_t* line, int pixelStride, int x0, int x1, PictureTables& tables,
                         int firstSample) noexcept
{
    for (int x = x0; x < x1; x += 4)
    {
        const uint8_t* p0 = line + (ptrdiff_t) x * pixelStride;
        const uint8_t* p1 = p0 + pixelStride;
        const uint8_t* p2 = p1 + pixelStride;
        const uint8_t* p3 = p2 + pixelStride;
        // bytes in blue, green, red order
        const auto colour = colourModel (make (p0[2], p1[2], p2[2], p3[2]), make (p0[1], p1[1], p2[1], p3[1]),
                                         make (p0[0], p1[0], p2[0], p3[0]));
        alignas (16) float brightness[4], hue[4], saturation[4];
        store (brightness, colour.brightness);
        store (hue, colour.hue);
        store (saturation, colour.saturation);
        const int i = firstSample + x;
        for (int l = 0; l < 4; ++l)
        {
            tables.brightness[i + l].store (brightness[l], relaxed);
            tables.hue[i + l].store (hue[l], relaxed);
            tables.saturation[i + l].store (saturation[l], relaxed);
        }
    }
}
} // namespace

void convertPixels (const uint8_t* firstPixel, int lineStride, int pixelStride, PictureTables& tables,
                    LaneWidth width) noexcept
{
    convertPixelRegion (firstPixel, lineStride, pixelStride, tables, 0, 0, 256, 256, width);
}

void convertPixelRegion (const uint8_t* firstPixel, int lineStride, int pixelStride, PictureTables& tables, int x0,
                         int y0, int x1, int y1, LaneWidth width) noexcept
{
    const auto limit = [] (int v) { return v < 0 ? 0 : (v > 256 ? 256 : v); };
    x0 = limit (x0) & ~3;
    x1 = (limit (x1) + 3) & ~3;
    y0 = limit (y0);
    y1 = limit (y1);

    const bool eight = width == LaneWidth::eight && eightLanesSupported();
    for (int y = y0; y < y1; ++y)
    {
        const uint8_t* line = firstPixel + (ptrdiff_t) y * lineStride;
        if (eight)
            convertLineInEightsAvx (line, pixelStride, x0, x1, tables, 256 * y);
        else
            convertLineInFours (line, pixelStride, x0, x1, tables, 256 * y);
    }
}
} // namespace tarnavel

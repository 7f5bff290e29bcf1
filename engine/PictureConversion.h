#pragma once

#include "Engine.h"
#include "LaneWidth.h"

#include <cstdint>

namespace tarnavel
{
// Rewrites the brightness, hue and saturation tables from a 256 x 256 bitmap whose pixels hold their
// bytes in blue, green, red order (the in-memory layout of an RGB image). Sample i is pixel (i % 256, i / 256).
// Eight pixels at a time in AVX lanes where `width` is eight and the processor has them, else four: the same bits.
void convertPixels (const uint8_t* firstPixel, int lineStride, int pixelStride, PictureTables& tables,
                    LaneWidth width = chosenLaneWidth()) noexcept;

// The same for the pixels x0 <= x < x1, y0 <= y < y1 only (limited to the picture; the columns widened to
// whole groups of four), leaving the other entries as they are. Each entry gets the same bits as above.
void convertPixelRegion (const uint8_t* firstPixel, int lineStride, int pixelStride, PictureTables& tables, int x0,
                         int y0, int x1, int y1, LaneWidth width = chosenLaneWidth()) noexcept;
} // namespace tarnavel

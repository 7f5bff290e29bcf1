#pragma once

#include "Engine.h"

#include <cstdint>

namespace tarnavel
{
// Rewrites the brightness, hue and saturation tables from a 256 x 256 bitmap whose pixels hold their
// bytes in blue, green, red order (the in-memory layout of an RGB image). Sample i is pixel (i % 256, i / 256).
void convertPixels (const uint8_t* firstPixel, int lineStride, int pixelStride, PictureTables& tables) noexcept;
} // namespace tarnavel

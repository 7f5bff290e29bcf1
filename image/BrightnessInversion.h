#pragma once

#include <cstdint>

namespace tarnavel
{
// Every pixel's HSB brightness v becomes 1 - v, hue and saturation kept, each channel rounded half to even.
// The pixels hold blue, green, red as their first three bytes (the in-memory layout of an RGB or ARGB image).
void invertBrightnessOfPixels (uint8_t* firstPixel, int width, int height, int lineStride, int pixelStride) noexcept;
} // namespace tarnavel

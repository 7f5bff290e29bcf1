#pragma once

#include "Engine.h"

#include <cstdint>

namespace tarnavel
{
// Converts the pixels x0 <= x < x1 (whole groups of four) of one line into the table entries from firstSample + x0 on,
// eight at a time in AVX lanes. Call it only where the processor has AVX (eightLanesSupported).
void convertLineInEightsAvx (const uint8_t* line, int pixelStride, int x0, int x1, PictureTables& tables,
                             int firstSample) noexcept;
} // namespace tarnavel

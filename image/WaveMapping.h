#pragma once

#include <cstdint>

// How a wave file of any length becomes the 65 536 samples of a brightness table and its grey picture.
namespace tarnavel
{
// The frame nearest to i * (length - 1) / 65535, ties to even (length >= 1, i in 0..65535).
int64_t nearestFrame (int i, int64_t length) noexcept;

// The sample limited to -1..1; not-a-number becomes 0, so it can never reach the output.
float limitedSample (float sample) noexcept;

// The grey level of a sample in -1..1: u = 0.5 v + 0.5, 0 for u <= 0, 255 for u >= 1, else u * 255 truncated.
uint8_t greyLevel (float sample) noexcept;
} // namespace tarnavel

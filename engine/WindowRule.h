#pragma once

#include "Parameters.h"

#include <cstdint>

// The window each picture oscillator plays follows the picture's start and end parameters (Osc1Start and
// Osc1End for picture 1, Osc2Start and Osc2End for picture 2) whenever one of them is set, by any path.
// This is the one place that turns the two values into the window; the editor's markers show its result.
namespace tarnavel
{
// The start and end parameters of each picture's window.
inline constexpr int windowStartParameter[2] { findDerivedParameter (Derivation::windowStart, 0),
                                               findDerivedParameter (Derivation::windowStart, 1) };
inline constexpr int windowEndParameter[2] { findDerivedParameter (Derivation::windowEnd, 0),
                                             findDerivedParameter (Derivation::windowEnd, 1) };

struct WindowBounds
{
    int32_t start;
    int32_t end;
};

// The marker index of a start or end value: 0 for a value not above 0 or not a number, 65535 for 1 or
// more, otherwise value * 65535 (in float) rounded to the nearest integer, ties to even.
int32_t markerIndex (float value) noexcept;

// The start or end value whose marker index is the given table position 0..65535.
float markerValue (int32_t index) noexcept;

// start = min (index of the start value, 65534), end = max (index of the end value, start + 1): the window
// always holds at least two sample positions, in order, on the table.
WindowBounds windowFromParameters (float startValue, float endValue) noexcept;

// The picture (0 or 1) whose window a parameter sets, or -1 for every other parameter.
int windowPictureOfParameter (int index) noexcept;
} // namespace tarnavel

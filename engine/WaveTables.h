#pragma once

#include <cstdint>

// The tables built once at construction: note frequencies and the four basic waves of oscillator 3.
namespace tarnavel
{
constexpr int waveTableSize = 65536;
constexpr int numNotes = 128;

struct BasicWaveTables
{
    float saw[waveTableSize];
    float square[waveTableSize];
    float triangle[waveTableSize];
    float sine[waveTableSize];

    // 0 saw, 1 square, 2 triangle, 3 sine; other values are limited to that range.
    const float* table (int32_t wave) const noexcept;
};

// Entry n = 32.703195662574835 * 1.0594630943592953^n by repeated multiplication (entry 45 is 440 Hz).
void buildNoteFrequencies (double (&frequencies)[numNotes]) noexcept;

// Computed in double, stored as float.
void buildBasicWaveTables (BasicWaveTables& tables) noexcept;
} // namespace tarnavel

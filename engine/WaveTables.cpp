#include "WaveTables.h"

#include <cmath>
#include <numbers>

namespace tarnavel
{
namespace
{
// sin (x) for 0 <= x < 2 pi, reduced here to within pi/4 of a multiple of pi/2, so that every platform gives
// the same table: MinGW's sin reduces large arguments with a 66-bit pi and is off near pi (sin (pi) in
// float differed). pi/2 in three parts, the first two of 33 bits, so that n times either is exact for n <= 4.
double tableSine (double x) noexcept
{
    constexpr double halfPiHigh = 0x1.921fb544p+0;
    constexpr double halfPiMiddle = 0x1.0b4611a6p-34;
    constexpr double halfPiLow = 0x1.3198a2e037073p-69;

    const auto quadrant = (int) std::lround (x / (std::numbers::pi / 2.0));
    const auto n = (double) quadrant;
    const auto reduced = ((x - n * halfPiHigh) - n * halfPiMiddle) - n * halfPiLow;
    switch (quadrant & 3)
    {
        case 0: return std::sin (reduced);
        case 1: return std::cos (reduced);
        case 2: return -std::sin (reduced);
        default: return -std::cos (reduced);
    }
}
} // namespace

const float* BasicWaveTables::table (int32_t wave) const noexcept
{
    switch (wave <= 0 ? 0 : (wave >= 3 ? 3 : wave))
    {
        case 0: return saw;
        case 1: return square;
        case 2: return triangle;
        default: return sine;
    }
}

void buildNoteFrequencies (double (&frequencies)[numNotes]) noexcept
{
    frequencies[0] = 32.703195662574835;
    for (int n = 1; n < numNotes; ++n)
        frequencies[n] = frequencies[n - 1] * 1.0594630943592953;
}

void buildBasicWaveTables (BasicWaveTables& tables) noexcept
{
    for (int i = 0; i < waveTableSize; ++i)
    {
        const double position = i;
        tables.saw[i] = (float) (position / 65536.0 * 2.0 - 1.0);
        tables.square[i] = i < 32768 ? 1.0f : -1.0f;
        const double t = position / 16384.0;
        tables.triangle[i] = (float) (t > 3.0 ? t - 4.0 : (t > 1.0 ? 2.0 - t : t));
        tables.sine[i] = (float) tableSine (position * std::numbers::pi / 32768.0);
    }
}
} // namespace tarnavel

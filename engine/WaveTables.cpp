#include "WaveTables.h"

#include <cmath>
#include <numbers>

namespace tarnavel
{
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
        tables.sine[i] = (float) std::sin (position * std::numbers::pi / 32768.0);
    }
}
} // namespace tarnavel

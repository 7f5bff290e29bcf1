// Tables, increments, filter coefficients and the bitwise blends, against values worked out by hand.
#include "EngineHarness.h"
#include "engine/SignalMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarnavel::test
{
// Note 45 comes out at 440 Hz and note 69 two octaves above it. Each basic table holds one cycle
// over 65536 entries, so entry 16384 is a quarter cycle and 32768 a half.
TEST (Tables, NoteAndBasicWaveLandmarks)
{
    EngineHarness engine;
    EXPECT_NEAR (engine->noteFrequency (45), 440.0, 1e-9);
    EXPECT_NEAR (engine->noteFrequency (69), 1760.0, 1e-9);

    const auto& w = engine->basicTables();
    // The saw is i / 32768 - 1, and the triangle's last quarter is i / 16384 - 4. That is why
    // entry 65535 sits just below the wave's start value rather than on it.
    const struct
    {
        const float* table;
        int index;
        float value;
    } cases[] = {
        { w.saw, 0, -1.0f },
        { w.saw, 32768, 0.0f },
        { w.saw, 65535, 65535.0f / 32768.0f - 1.0f },
        { w.square, 32767, 1.0f },
        { w.square, 32768, -1.0f },
        { w.triangle, 0, 0.0f },
        { w.triangle, 16384, 1.0f },
        { w.triangle, 32768, 0.0f },
        { w.triangle, 49152, -1.0f },
        { w.triangle, 65535, 65535.0f / 16384.0f - 4.0f },
        { w.sine, 0, 0.0f },
        { w.sine, 16384, 1.0f },
        { w.sine, 49152, -1.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.table[c.index], c.value) << c.index;
    EXPECT_EQ (w.sine[1], (float) std::sin (3.14159265358979323846 / 32768.0));
    // Table indices above 3 are limited to the sine, so 9 gives the same table as 3.
    EXPECT_EQ (w.table (2), w.triangle);
    EXPECT_EQ (w.table (9), w.sine);
}

TEST (Tables, IncrementOfNote69FollowsTheSampleRate)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        EngineHarness engine (rate);
        engine.set (Osc2Midi, 0.5f); // oscillator 2 ignores the note: entry 0
        engine.render (1, { noteOn (0, 69) });
        // The increment is 65536 / rate table entries per hertz. At 44100 that is about 1.486, so
        // 1760 Hz steps about 2615.5 entries per sample.
        const float step = (float) (65536.0 / rate);
        EXPECT_EQ (engine->phaseIncrementPerHertz(), step);
        EXPECT_EQ (engine->voice (0).increments[0], 1760.0f * step);
        // With Osc2Midi at 0.5 this oscillator keeps to note 0 (32.703 Hz) whatever key is played.
        EXPECT_EQ (engine->voice (0).increments[1], (float) 32.703195662574835 * step);
        if (rate == 44100.0)
        {
            EXPECT_NEAR (engine->voice (0).increments[0], 2615.5, 0.1);
        }
    }
}

TEST (LadderFilter, CoefficientsAtTheDefaults)
{
    const auto c = ladderCoefficients (12500.0f, 0.2f, (float) (1.0 / 44100.0));
    // f is the cutoff times the sample period: 12500 / 44100 = 0.283447, and the limited case
    // gives 20 × 0.5 = 10.
    EXPECT_NEAR (c.f, 0.283447, 1e-6);
    EXPECT_NEAR (c.p, 0.445930, 1e-6);
    EXPECT_NEAR (c.k, -0.108139, 1e-6);
    EXPECT_NEAR (c.t, 0.768078, 1e-6);
    EXPECT_NEAR (c.t2, 12.589945, 1e-5);
    EXPECT_NEAR (c.r, 0.432036, 1e-6);
    EXPECT_NEAR (c.q, 0.2005, 1e-7);
    EXPECT_NEAR (c.gain, 1.213738, 1e-6);

    // limits: 0 Hz is raised to 20 Hz, resonance to 0.2 .. 2.25
    EXPECT_EQ (ladderCoefficients (0.0f, 0.0f, 0.5f).f, 10.0f);
    // q is the resonance plus 0.0005, as 0.2 gives 0.2005 above. Here 9 is first limited to 2.25.
    EXPECT_EQ (ladderCoefficients (1e6f, 9.0f, 1.0f).q, 2.25f + 0.0005f);
}

TEST (Bitwise, OperandsAreTwosComplementTruncations)
{
    // The operand is x × 255 truncated toward zero: 0.999 gives 254.7 and so 254, and -0.5 gives
    // -127. Values too large to fit, and NaN, give INT32_MIN.
    EXPECT_EQ (bitwiseOperand (-0.5f), -127);
    EXPECT_EQ (bitwiseOperand (0.999f), 254);
    EXPECT_EQ (bitwiseOperand (-0.001f), 0);
    EXPECT_EQ (bitwiseOperand (1e30f), INT32_MIN);
    EXPECT_EQ (bitwiseOperand (std::nanf ("")), INT32_MIN);
    // With a second argument of 1 the result is the integer over 255. With 0 the third argument
    // passes unchanged.
    EXPECT_EQ (bitwiseBlend (25 & -25, 1.0f, 0.3f), 1.0f / 255.0f);
    EXPECT_EQ (bitwiseBlend (7, 0.0f, 0.3f), 0.3f);
}

// One sample of the oscillator chain with uniform tables, so the values can be followed by hand.
TEST (OscillatorChain, BrightnessAndAtTheFirstSample)
{
    EngineHarness engine;
    for (int i = 0; i < tableSize; ++i)
    {
        engine->pictureTables (0).brightness[i] = 0.5f;
        engine->pictureTables (1).brightness[i] = -0.5f;
    }
    // Attack 0 is below 0.01, so each envelope takes the fixed step 0.1 toward 2 from its start
    // level 0.003.
    for (int k = 0; k < 3; ++k)
        engine.set (Osc1Attack + 4 * k, 0.0f);
    engine.set (LumBitwiseAND, 1.0f);
    engine.render (1, { noteOn (0, 60) });

    // e = (2 - 0.003) * 0.1 + 0.003 = 0.2027; o1 = 0.5 e; o2 = -0.5 e
    // I(o1) = trunc(25.84) = 25, I(o2) = trunc(-25.84) = -25, 25 AND -25 = 1
    const float e = (2.0f - 0.003f) * 0.1f + 0.003f;
    EXPECT_EQ (engine->feedbackMemory (0, 0), 0.5f * e);
    // Oscillator 2's memory holds the AND result over 255 instead of its own -0.5 e, because
    // LumBitwiseAND is at 1.
    EXPECT_EQ (engine->feedbackMemory (1, 0), 1.0f / 255.0f);

    // Both phases advanced by their increments times the smoothed bend (0.0005) and octaves (0.0005 of theirs).
    const float bend = 0.0005f;
    const float a1 = engine->voice (0).increments[0] * bend * (engine->derived().octaveMultipliers[0].load() * 0.0005f);
    EXPECT_EQ (engine->voice (0).phases[0], a1);
}
} // namespace tarnavel::test

// The engine against the literal reference reading, bit for bit, over random parameter sets and renders.
#include "ReferenceEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

namespace tarnavel::test
{
namespace
{
struct Scenario
{
    // There is one generator per scenario, seeded in runScenario, so every failure reproduces from
    // its scenario index alone.
    std::mt19937 random;
    explicit Scenario (uint32_t seed) : random (seed) {}

    float uniform (float lo, float hi) { return std::uniform_real_distribution<float> (lo, hi) (random); }
    int integer (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (random); }
    bool chance (double p) { return std::bernoulli_distribution (p) (random); }

    // Mostly values inside 0..1, with the edges and the switch points the engine tests against.
    float parameterValue()
    {
        // One draw in five comes from these fixed values; the rest are uniform over 0..1.
        static constexpr float special[] = { 0.0f, 1.0f, 0.5f, 0.25f, 0.75f, 0.005f };
        if (chance (0.2))
            return special[integer (0, 5)];
        return uniform (0.0f, 1.0f);
    }

    std::vector<MidiMessage> midiFor (int blockLength)
    {
        std::vector<MidiMessage> midi;
        const int count = integer (0, 6);
        std::vector<int> positions;
        for (int i = 0; i < count; ++i)
            positions.push_back (integer (0, blockLength + 4));
        std::sort (positions.begin(), positions.end());
        for (int position : positions)
        {
            // Of the ten kinds, 0..3 are note-ons and 4..5 note-offs. 6 turns the sustain pedal on
            // or off, 7 is a pitch bend over the full 14-bit range, and 8 is, one time in five,
            // controller 123. The rest of 8 and all of 9 become note-ons of velocity 0.
            const int kind = integer (0, 9);
            const int note = integer (36, 84);
            if (kind <= 3)
                midi.push_back (noteOn (position, note, integer (1, 127)));
            else if (kind <= 5)
                midi.push_back (noteOff (position, note));
            else if (kind == 6)
                midi.push_back (controller (position, 64, chance (0.5) ? 127 : 0));
            else if (kind == 7)
                midi.push_back (bend (position, integer (0, 16383)));
            else if (kind == 8 && chance (0.2))
                midi.push_back (controller (position, 123, 0));
            else
                midi.push_back (noteOn (position, note, 0));
        }
        return midi;
    }
};

void expectSameBits (const Block& expected, const Block& actual, int scenario, int block)
{
    ASSERT_EQ (expected.left.size(), actual.left.size());
    for (size_t i = 0; i < expected.left.size(); ++i)
    {
        // Bit patterns are compared, so +0 against -0, or two different NaN payloads, count as a
        // mismatch.
        ASSERT_EQ (std::bit_cast<uint32_t> (expected.left[i]), std::bit_cast<uint32_t> (actual.left[i]))
            << "left, scenario " << scenario << ", block " << block << ", sample " << i << ": " << expected.left[i]
            << " vs " << actual.left[i];
        ASSERT_EQ (std::bit_cast<uint32_t> (expected.right[i]), std::bit_cast<uint32_t> (actual.right[i]))
            << "right, scenario " << scenario << ", block " << block << ", sample " << i;
    }
}

struct Coverage
{
    long long audibleSamples = 0;
    long long longestWrap = 0;
};

void runScenario (int index, bool narrowWindows, Coverage& coverage)
{
    // For the same index, the wide and narrow tests get different seeds, so they draw different
    // scenarios.
    Scenario s ((uint32_t) (1000 + index * 7919 + (narrowWindows ? 1 : 0)));
    // The rate is 44100 in seven scenarios of ten, and 48000 or 96000 in 15 percent each.
    const double rate = s.chance (0.7) ? 44100.0 : (s.chance (0.5) ? 48000.0 : 96000.0);

    EngineHarness engine (rate);
    ReferenceEngine reference;
    reference.prepare (rate);
    // Both engines must read identical picture tables, so the random fill goes into the engine and
    // is then copied into the reference.
    fillPictureTables (*engine, (uint32_t) index + 17u);
    reference.copyTables (*engine);

    const auto setBoth = [&] (int i, float v)
    {
        engine.set (i, v);
        reference.setParameter (i, v);
    };
    for (int i = 0; i < numParameters; ++i)
        setBoth (i, i == Channel ? 0.0f : s.parameterValue());
    // keep the volume audible and the notes playable
    setBoth (Volume, s.uniform (0.3f, 1.0f));

    for (int k = 0; k < 2; ++k)
    {
        int start = s.integer (0, 65000);
        // Narrow windows are 1 to 40 steps wide, so phases pass the window end many times each
        // sample; wide windows end anywhere after the start, capped at 65535.
        int end = narrowWindows ? start + s.integer (1, 40) : s.integer (start + 1, 65535);
        if (end > 65535)
            end = 65535;
        engine->setWindowStart (k, start);
        engine->setWindowEnd (k, end);
        reference.setWindow (k, start, end);
    }

    for (int block = 0; block < 24; ++block)
    {
        // One block in ten is 0 to 3 samples long, which includes empty blocks.
        const int length = s.chance (0.1) ? s.integer (0, 3) : s.integer (16, 700);
        const auto midi = s.midiFor (length);
        // In 15 percent of blocks, one random parameter changes in both engines before rendering.
        if (s.chance (0.15))
            setBoth (s.integer (0, numParameters - 1), s.parameterValue());
        const auto expected = reference.render (length, midi);
        const auto actual = engine.render (length, midi);
        expectSameBits (expected, actual, index, block);
        // A failing ASSERT inside expectSameBits only leaves that function, so this check is what
        // ends the scenario.
        if (testing::Test::HasFatalFailure())
            return;
        for (float v : actual.left)
            coverage.audibleSamples += std::fabs (v) > 1e-3f;
    }
    coverage.longestWrap = std::max (coverage.longestWrap, reference.longestWrap);
}
} // namespace

TEST (ReferenceComparison, RandomParameterSetsRenderIdenticalBits)
{
    Coverage coverage;
    for (int scenario = 0; scenario < 60; ++scenario)
    {
        runScenario (scenario, false, coverage);
        // The loop stops at the first failing scenario so its report is not buried under later
        // ones.
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT (coverage.audibleSamples, 50000); // the renders are not silence
}

TEST (ReferenceComparison, NarrowWindowsWrapIdentically)
{
    Coverage coverage;
    for (int scenario = 0; scenario < 20; ++scenario)
    {
        runScenario (scenario, true, coverage);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT (coverage.longestWrap, 10); // phases ran many windows past their end
}
} // namespace tarnavel::test

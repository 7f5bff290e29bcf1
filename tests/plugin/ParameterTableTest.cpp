/*
 * Tests the plugin's table of 49 parameters: the name and default at each index, what indices
 * outside the table return, and how setParameter turns a stored value into the engine's derived
 * values. The derived values checked are envelope coefficients, pitch-bend semitones, octave
 * multipliers, filter targets, glide and the oscillator-3 waveform. Each test reads them back
 * through the fixture's reference into the engine. Each test gets a new plugin from the fixture,
 * so a value set in one test never reaches another.
 */
#include "plugin/TarnavelPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tarnavel;

namespace
{
struct PluginFixture : ::testing::Test
{
    std::unique_ptr<TarnavelPlugin> plugin = std::make_unique<TarnavelPlugin>();
    // Declared after plugin, so it is bound only once plugin has been constructed, because members
    // are initialised in declaration order; the reference stays valid for as long as the fixture
    // owns the plugin.
    const DerivedParameters& derived = plugin->getEngine().derived();
};

using ParameterTable = PluginFixture;
} // namespace

TEST_F (ParameterTable, NamesAndDefaults)
{
    // Listed in index order. The six empty names at indices 39 to 44 are the legacy names of
    // parameters whose identifiers still exist, as the findParameter checks below show.
    const char* names[] = { "Osc1Attack",
                            "Osc1Decay",
                            "Osc1Sustain",
                            "Osc1Release",
                            "Osc2Attack",
                            "Osc2Decay",
                            "Osc2Sustain",
                            "Osc2Release",
                            "Osc3Attack",
                            "Osc3Decay",
                            "Osc3Sustain",
                            "Osc3Release",
                            "PBRange",
                            "Osc1Octave",
                            "Osc2Octave",
                            "Osc3Octave",
                            "ModOscMix",
                            "Volume",
                            "Channel",
                            "Osc1Start",
                            "Osc2Start",
                            "Osc1End",
                            "Osc2End",
                            "Osc1Midi",
                            "Osc2Midi",
                            "Osc3Midi",
                            "Glide",
                            "SatAM",
                            "HuePM",
                            "LumFM",
                            "LumBitwiseAND",
                            "SatBitwiseOR",
                            "HueBitwiseXOR",
                            "ImageToFilter",
                            "Osc1Feedback",
                            "Osc2Feedback",
                            "Cutoff",
                            "Resonance",
                            "Osc3Waveform",
                            "",
                            "",
                            "",
                            "",
                            "",
                            "",
                            "ModToOsc3",
                            "Osc3ModMix",
                            "Osc1ModLevel",
                            "Stereo" };
    // Lined up with names. For example, PBRange's 0.0834 gives 2 semitones and Cutoff's 1 gives
    // the 12500 target checked in FilterTargetsAndGlide.
    const float defaults[] = { 0.01f, 0.01f, 1,    0.01f, 0.01f, 0.01f, 1, 0.01f, 0.01f, 0.01f, 1, 0.01f, 0.0834f,
                               0,     0.5f,  0.5f, 0.5f,  0.5f,  0,     0, 0,     1,     1,     1, 1,     1,
                               0,     0,     0,    0,     0,     0,     0, 0,     0,     0,     1, 0,     0,
                               0,     0,     0,    0,     0,     0,     0, 0,     1,     0.5f };

    for (int i = 0; i < 49; ++i)
    {
        EXPECT_EQ (plugin->getParameterName (i), names[i]) << i;
        EXPECT_EQ (plugin->getParameter (i), defaults[i]) << i;
        // Every legacy name fits in 15 characters.
        EXPECT_LE (plugin->getParameterName (i).length(), 15);
    }

    // An index outside 0..48 is answered with an empty name, 0 and empty text rather than a
    // failure.
    for (int outside : { -1, 49, 1000 })
    {
        EXPECT_EQ (plugin->getParameterName (outside), "");
        EXPECT_EQ (plugin->getParameter (outside), 0.0f);
        EXPECT_EQ (plugin->getParameterText (outside), "");
    }

    // Lookup is by identifier, not by legacy name, so ModBitwiseXOR is found although its name is
    // empty; the match is case-sensitive, and a miss gives -1.
    EXPECT_EQ (findParameter ("ModBitwiseXOR"), ModBitwiseXOR);
    EXPECT_EQ (findParameter ("Stereo"), Stereo);
    EXPECT_EQ (findParameter (""), -1);
    EXPECT_EQ (findParameter ("stereo"), -1);
}

TEST_F (ParameterTable, EnvelopeCoefficients)
{
    struct Case
    {
        int index;
        float x;
        float expected;
        // Zero means the value must match exactly; otherwise it is the allowed distance.
        float tolerance;
    };
    // Below 0.01 each stage uses a fixed constant: 0.1 for attack and release, 0.01 for decay. At
    // 0.01 the time constant is exp (0.075 - 5.5), about 4.4 ms, so 1 - exp (-1 / (0.0044 *
    // 44100)) is about 0.00513. At 1.0 the exact 3.07e-6 becomes 51 steps of 2^-24, about 3.04e-6,
    // because the float exponential is rounded next to 1.
    const Case cases[] = {
        { Osc1Attack, 0.0099f, 0.1f, 0.0f }, // below 0.01: the fixed constant, exactly
        { Osc1Attack, -3.0f, 0.1f, 0.0f },    { Osc1Decay, 0.005f, 0.01f, 0.0f },
        { Osc3Release, 0.0f, 0.1f, 0.0f },    { Osc1Attack, 0.01f, 0.0051344f, 5e-8f }, // about 4.4 ms at 44.1 kHz
        { Osc2Decay, 1.0f, 3.04e-6f, 5e-9f },                                           // about 7.4 s
    };

    for (const auto& c : cases)
    {
        plugin->setParameter (c.index, c.x);
        // Each oscillator owns four consecutive indices (attack, decay, sustain, release), so
        // dividing by 4 picks its envelope; the cases use only attack, decay and release indices.
        const auto& settings = derived.envelopes[c.index / 4];
        const auto& field = c.index % 4 == 0 ? settings.attack : c.index % 4 == 1 ? settings.decay : settings.release;
        if (c.tolerance == 0.0f)
            EXPECT_EQ (field.load(), c.expected) << c.index << " " << c.x;
        else
            EXPECT_NEAR (field.load(), c.expected, c.tolerance) << c.index << " " << c.x;
    }

    // Both exponentials in double, the outer one rounded to float before the subtraction.
    plugin->setParameter (Osc2Attack, 0.3f);
    // Compared exactly, so the test pins the order of operations and not just the value; 0.3 gives
    // exp (3.25) / 44100, about 5.9e-4.
    EXPECT_EQ (derived.envelopes[1].attack.load(),
               1.0f - (float) std::exp (-(std::exp (5.5 - 7.5 * (double) 0.3f) * (1.0 / 44100.0))));

    plugin->setParameter (Osc3Sustain, 0.25f);
    // Sustain is stored as given, with no conversion.
    EXPECT_EQ (derived.envelopes[2].sustain.load(), 0.25f);
}

TEST_F (ParameterTable, PitchBendRangeRoundsTiesToEven)
{
    // The semitones are 24 x rounded to nearest with ties to even: 0.0625 gives 1.5, which becomes
    // 2; 0.1875 gives 4.5, which becomes 4; 0.02 gives 0.48, which becomes 0.
    const std::pair<float, int> cases[] = { { 0.0834f, 2 }, { 1.0f, 24 }, { 0.0625f, 2 },
                                            { 0.1875f, 4 }, { 0.0f, 0 },  { 0.02f, 0 } };
    for (auto [x, semitones] : cases)
    {
        plugin->setParameter (PBRange, x);
        EXPECT_EQ (derived.pitchBendRange.load(), semitones) << x;
    }
}

TEST_F (ParameterTable, OctaveMultipliers)
{
    // These four points fit 2 to the power (20 x - 14): 0.7 gives 1, 0.5 gives 2^-4, 0 gives 2^-14
    // and 1 gives 2^6.
    const std::pair<float, float> cases[] = {
        { 0.7f, 1.0f }, { 0.5f, 1.0f / 16 }, { 0.0f, 1.0f / 16384 }, { 1.0f, 64.0f }
    };
    for (int index : { Osc1Octave, Osc2Octave, Osc3Octave })
        for (auto [x, multiplier] : cases)
        {
            plugin->setParameter (index, x);
            // Subtracting Osc1Octave relies on the three octave indices being consecutive (13, 14,
            // 15).
            EXPECT_EQ (derived.octaveMultipliers[index - Osc1Octave].load(), multiplier) << index << " " << x;
        }
}

TEST_F (ParameterTable, FilterTargetsAndGlide)
{
    // These are the targets for the defaults (Cutoff 1, Resonance 0), derived when the plugin is
    // built.
    EXPECT_EQ (derived.cutoffTarget.load(), 12500.0f);
    EXPECT_EQ (derived.resonanceTarget.load(), 0.2f);

    plugin->setParameter (Cutoff, 0.3f);
    // The cutoff is 12500 x x, multiplied in this order so the float result matches exactly: 0.3
    // gives 1125.
    EXPECT_EQ (derived.cutoffTarget.load(), (12500.0f * 0.3f) * 0.3f);
    plugin->setParameter (Cutoff, 0.0f);
    EXPECT_EQ (derived.cutoffTarget.load(), 0.0f);

    plugin->setParameter (Resonance, 1.0f);
    // Resonance 1 gives 2.05 + 0.2, the 0.2 being the offset that the default 0 already showed.
    EXPECT_EQ (derived.resonanceTarget.load(), 2.05f + 0.2f);

    plugin->setParameter (Glide, 0.25f);
    // A glide of 0.25 gives the coefficient 0.75.
    EXPECT_EQ (derived.glideCoefficient.load(), 0.75f);
}

TEST_F (ParameterTable, Osc3WaveformSelectsAndClamps)
{
    // The index is 3 x rounded with ties to even, then clamped to 0..3. For example, 0.49 gives
    // 1.47, which becomes 1; the case list assumes saw, square, triangle and sine are 0 to 3.
    const std::pair<float, BasicWave> cases[] = {
        { 0.0f, BasicWave::saw },     { 1.0f / 6.0f, BasicWave::saw }, // 3x = 0.5 goes to the even 0
        { 0.49f, BasicWave::square }, { 0.5f, BasicWave::triangle },   // 1.5 goes to 2
        { 1.0f, BasicWave::sine },    { 2.0f, BasicWave::sine },       // clamped
        { -1.0f, BasicWave::saw },
    };
    for (auto [x, wave] : cases)
    {
        plugin->setParameter (Osc3Waveform, x);
        EXPECT_EQ (derived.osc3Wave.load(), (int) wave) << x;
    }
}

TEST_F (ParameterTable, ChannelText)
{
    // The channel text is 16 x rounded with ties to even, with 0 shown as Any: 0.03125 gives 0.5,
    // which becomes 0; 0.09375 gives 1.5, which becomes 2.
    const std::pair<float, const char*> cases[] = { { 0.0f, "Any" },    { 0.03f, "Any" },  { 0.03125f, "Any" },
                                                    { 1.0f / 16, "1" }, { 0.09375f, "2" }, { 1.0f, "16" } };
    for (auto [x, text] : cases)
    {
        plugin->setParameter (Channel, x);
        EXPECT_EQ (plugin->getParameterText (Channel), text) << x;
    }

    // Only Channel has text; other parameters answer with an empty string.
    EXPECT_EQ (plugin->getParameterText (Osc1Decay), "");
}

// Every index is given infinities, NaN and huge magnitudes; the test passes if nothing crashes and
// the waveform index stays inside the range the engine switches on.
TEST_F (ParameterTable, HostileValuesStayDefined)
{
    for (float x : { INFINITY, -INFINITY, NAN, 1e30f, -1e30f })
        for (int index = 0; index < numParameters; ++index)
            plugin->setParameter (index, x);

    EXPECT_GE (derived.osc3Wave.load(), 0);
    EXPECT_LE (derived.osc3Wave.load(), 3);
}

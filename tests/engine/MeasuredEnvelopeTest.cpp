// Envelope times and levels as a listener hears them: the amplitude of a rendered tone over time, against the
// one-pole stages the parameters define.
#include "SignalMeasures.h"
#include "SmallSignalModel.h"
#include "ToneSetup.h"

#include <gtest/gtest.h>

namespace tarnavel::test
{
namespace
{
using Side = ToneSetup::Side;

constexpr float floorLevel = 0.001f;
constexpr double startLevel = 0.003; // the floor plus the lift every voice start gives

// The per-sample step of a stage with parameter x: `fixed` below 0.01, otherwise the float 1 - exp(-r) of the
// rate r = e^(5.5 - 7.5 x) per second, that is a time constant of e^(7.5 x - 5.5) seconds.
double stageStep (float x, double rate, float fixed)
{
    if (x < 0.01f)
        return fixed;
    return 1.0f - (float) std::exp (-std::exp (5.5 - 7.5 * (double) x) / rate);
}

// Samples a one-pole stage with this step takes from `from` to `to` on its way to `target`.
double stageSamples (double step, double target, double from, double to)
{
    return std::log ((to - target) / (from - target)) / std::log (1.0 - step);
}

// The first sample from which the output is exact silence: the voice has been freed.
size_t silentFrom (const std::vector<float>& s, size_t from)
{
    size_t silent = s.size();
    for (size_t i = s.size(); i-- > from && s[i] == 0.0f;)
        silent = i;
    return silent;
}
} // namespace

// Each envelope shapes its own oscillator: the attack rises towards 2 and hands over at 1 to the decay, which
// settles at the sustain level; after the key goes up the release falls to the floor, where the voice is freed
// and the output goes silent. Times are checked at levels on the way, in samples at the rate the case plays.
TEST (MeasuredEnvelope, AttackAndReleaseTimesAndTheSustainLevel)
{
    struct Case
    {
        int envelope; // 0, 1, 2: heard through oscillator 1, 2 or 3
        double rate;
        float attack, sustain, release;
    };
    // Time constants from 82 to 368 ms, long against the 4 ms over which the level is measured.
    const Case cases[] = {
        { 0, 44100.0, 0.45f, 0.6f, 0.4f },
        { 1, 96000.0, 0.5f, 0.8f, 0.55f },
        { 2, 44100.0, 0.4f, 0.5f, 0.6f },
        { 2, 96000.0, 0.6f, 0.3f, 0.42f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "envelope " << c.envelope + 1 << " at " << c.rate);
        ToneSetup tone (c.rate, c.envelope == 2 ? Side::oscillator3 : Side::pictures);
        if (c.envelope < 2)
        {
            tone.fillPictureWithSine (c.envelope, 65536);
            tone.set (ModOscMix, (float) c.envelope); // oscillator 1 alone, or 2 alone
        }
        const int first = Osc1Attack + 4 * c.envelope;
        tone.set (first, c.attack);
        tone.set (first + 2, c.sustain);
        tone.set (first + 3, c.release);
        tone.settle();

        const double attackStep = stageStep (c.attack, c.rate, 0.1f), releaseStep = stageStep (c.release, c.rate, 0.1f);
        const double crossing = stageSamples (attackStep, 2.0, startLevel, 1.0);
        const int held = (int) (crossing + 3000 + 0.1 * c.rate); // the decay (0.01 per sample) settles meanwhile
        auto s = tone.play (held, { noteOn (0, 69) });
        const auto release = tone.play ((int) (stageSamples (releaseStep, 0.0, c.sustain, floorLevel) + 0.05 * c.rate),
                                        { noteOff (0, 69) }, 1);
        s.insert (s.end(), release.begin(), release.end());

        // Note 69 at octave x1: 1760 Hz, or 1760 passes a second through a whole-picture window of 65535 steps.
        const double frequency = c.envelope == 2 ? 1760.0 : 1760.0 * 65536.0 / 65535.0;
        const double scale = tone.share() * outputGain (12500.0, 0.2, c.rate, frequency);
        auto level = amplitudeEnvelope (s, frequency, c.rate,
                                        wholePeriods (frequency, c.rate, (size_t) (0.004 * c.rate)));
        for (auto& v : level)
            v /= scale;

        for (double threshold : { 0.5, 0.8 })
        {
            const double expected = stageSamples (attackStep, 2.0, startLevel, threshold);
            EXPECT_NEAR (firstRiseTo (level, 0, threshold), expected, 0.005 * expected) << "attack to " << threshold;
        }
        double sustained = 0.0;
        const size_t lastTenth = (size_t) (0.1 * c.rate);
        for (size_t i = (size_t) held - lastTenth; i < (size_t) held; ++i)
            sustained += level[i] / (double) lastTenth;
        EXPECT_NEAR (sustained, c.sustain, 0.001 * c.sustain) << "sustain";

        const double half = stageSamples (releaseStep, 0.0, c.sustain, 0.5 * c.sustain);
        EXPECT_NEAR (firstFallTo (level, (size_t) held, 0.5 * c.sustain) - held, half, 0.005 * half)
            << "release to half";
        const double toFloor = stageSamples (releaseStep, 0.0, c.sustain, floorLevel);
        EXPECT_NEAR ((double) (silentFrom (s, (size_t) held) - (size_t) held), toFloor, 0.001 * toFloor + 2.0)
            << "release to silence";
    }
}

// A release from full level to silence: below 0.01 the fixed step 0.1 per sample, 66 samples at any rate; from
// 0.01 on the formula, a time constant of e^(7.5 x - 5.5) s, about 4.4 ms at 0.01.
TEST (MeasuredEnvelope, ReleaseToSilenceAroundTheShortestStage)
{
    struct Case
    {
        float release;
        double rate;
    };
    const Case cases[] = {
        { 0.0f, 44100.0 }, { 0.0f, 96000.0 }, { 0.0099f, 96000.0 }, { 0.01f, 44100.0 }, { 0.01f, 96000.0 }
    };
    for (const auto& c : cases)
    {
        ToneSetup tone (c.rate, Side::oscillator3);
        for (int k = 0; k < 3; ++k)
            tone.set (Osc1Release + 4 * k, c.release);
        tone.settle();
        tone.play (4000, { noteOn (0, 69) });
        const auto release = tone.play ((int) (0.05 * c.rate), { noteOff (0, 69) }, 1);
        const double expected = c.release < 0.01f ? 66.0 // 0.9^65 > 0.001 >= 0.9^66
                                                  : std::ceil (stageSamples (stageStep (c.release, c.rate, 0.1f), 0.0,
                                                                             1.0, floorLevel));
        EXPECT_NEAR ((double) silentFrom (release, 0), expected, 1.0) << c.release << " at " << c.rate;
    }
}
} // namespace tarnavel::test

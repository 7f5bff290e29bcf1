// Levels as a listener hears them: the filter at its cutoff, the DC blocker's corner, the basic waves' partials,
// the stereo placement and the volume, each measured on rendered tones against the defining formulas.
#include "SignalMeasures.h"
#include "SmallSignalModel.h"
#include "ToneSetup.h"

#include <gtest/gtest.h>

namespace tarnavel::test
{
namespace
{
using Side = ToneSetup::Side;

// The amplitude of the partial at `frequency` over about a second of whole periods, after `settleSeconds`.
double heardAmplitude (const std::vector<float>& s, double frequency, double rate, double settleSeconds)
{
    const size_t from = (size_t) (settleSeconds * rate);
    const size_t length = wholePeriods (frequency, rate, (size_t) rate);
    return amplitudeAt (s, from, length, frequency, rate);
}
} // namespace

// A sine at the filter's cutoff frequency: the cutoff parameter x gives 12500 x^2 Hz, the resonance parameter
// 2.05 x + 0.2; the level that comes out is the small-signal response of the filter, then of the DC blocker.
TEST (MeasuredLevel, FilterGainAtItsCutoff)
{
    struct Case
    {
        double rate;
        int note;
        float resonance;
    };
    const Case cases[] = {
        { 44100.0, 69, 0.0f },  { 44100.0, 81, 0.3f }, { 44100.0, 33, 0.15f },
        { 96000.0, 69, 0.15f }, { 96000.0, 93, 0.0f }, { 96000.0, 57, 0.3f },
    };
    for (const auto& c : cases)
    {
        const double frequency = equalTemperedHertz (c.note);
        const float cutoff = (float) std::sqrt (frequency / 12500.0);
        ToneSetup tone (c.rate, Side::oscillator3);
        tone.set (Cutoff, cutoff);
        tone.set (Resonance, c.resonance);
        tone.settle();
        const auto s = tone.play ((int) (1.3 * c.rate), { noteOn (0, c.note) });

        const double expected = outputGain (12500.0 * cutoff * cutoff, 2.05 * c.resonance + 0.2, c.rate, frequency);
        const double heard = heardAmplitude (s, frequency, c.rate, 0.2) / tone.share();
        EXPECT_NEAR (decibels (heard), decibels (expected), 0.02)
            << "note " << c.note << " resonance " << c.resonance << " at " << c.rate;
    }
}

// y = u - u' + (1 - 126 / rate) y': the corner is at 126 rad/s (20.05 Hz), 3 dB down, at every sample rate.
// Oscillator 3 keeps to note 0 (32.7 Hz); its octave multiplier 2^(20 x - 14) tunes it to the frequency asked.
TEST (MeasuredLevel, DcBlockerCornerAt126RadiansPerSecond)
{
    const double corner = 126.0 / (2.0 * std::numbers::pi);
    const double note0 = equalTemperedHertz (0);
    for (double rate : { 44100.0, 96000.0 })
    {
        for (double wanted : { corner, corner / 4.0, corner * 8.0 })
        {
            const float octave = (float) ((std::log2 (wanted / note0) + 14.0) / 20.0);
            const double frequency = note0 * std::pow (2.0, 20.0 * octave - 14.0);
            ToneSetup tone (rate, Side::oscillator3);
            tone.set (Osc3Midi, 0.0f);
            tone.set (Osc3Octave, octave);
            tone.settle();
            const auto s = tone.play ((int) (3.0 * rate), { noteOn (0, 60) });

            // the filter's own share at these low frequencies is taken out
            const double heard = heardAmplitude (s, frequency, rate, 0.5) / tone.share()
                               / std::abs (ladderResponse (12500.0, 0.2, rate, frequency));
            EXPECT_NEAR (decibels (heard), decibels (std::abs (dcBlockerResponse (rate, frequency))), 0.02)
                << frequency << " Hz at " << rate;
            if (wanted == corner)
            {
                EXPECT_NEAR (decibels (heard), -3.01, 0.05) << "at " << rate;
            }
        }
    }
}

// Oscillator 3's table is chosen by 3 x rounded to the nearest whole number, ties to the even one: 0 saw,
// 1 square, 2 triangle, 3 sine. Each wave has its own partials: saw 2/pi, 1/2, 1/3 of that; square 4/pi, none,
// 1/3; triangle 8/pi^2, none, 1/9; sine 1 alone.
TEST (MeasuredLevel, Osc3WaveformsHaveTheirPartials)
{
    struct Case
    {
        float x;
        const char* wave;
        double fundamental, second, third; // the second and third relative to the fundamental
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        { 0.0f, "saw", 2.0 / pi, 1.0 / 2.0, 1.0 / 3.0 },
        { 1.0f / 6.0f, "saw (0.5 goes to 0)", 2.0 / pi, 1.0 / 2.0, 1.0 / 3.0 },
        { 0.2f, "square", 4.0 / pi, 0.0, 1.0 / 3.0 },
        { 0.49f, "square", 4.0 / pi, 0.0, 1.0 / 3.0 },
        { 0.5f, "triangle (1.5 goes to 2)", 8.0 / (pi * pi), 0.0, 1.0 / 9.0 },
        { 0.84f, "sine", 1.0, 0.0, 0.0 },
        { 2.0f, "sine (limited)", 1.0, 0.0, 0.0 },
    };
    const double rate = 44100.0, frequency = 110.0;
    for (const auto& c : cases)
    {
        ToneSetup tone (rate, Side::oscillator3);
        tone.set (Osc3Waveform, c.x);
        tone.settle();
        const auto s = tone.play ((int) (1.3 * rate), { noteOn (0, 21) });
        double partial[4];
        for (int h = 1; h <= 3; ++h)
            partial[h] = heardAmplitude (s, h * frequency, rate, 0.2) / tone.share()
                       / outputGain (12500.0, 0.2, rate, h * frequency);
        EXPECT_NEAR (partial[1], c.fundamental, 0.005 * c.fundamental) << c.wave << " " << c.x;
        EXPECT_NEAR (partial[2] / partial[1], c.second, 0.005) << c.wave << " " << c.x;
        EXPECT_NEAR (partial[3] / partial[1], c.third, 0.005) << c.wave << " " << c.x;
    }
}

// Stereo s places the two filter channels with equal power, gains cos(pi s / 2) and sin(pi s / 2); Volume scales
// both sides. Oscillator 3 alone sounds (on the left filter channel); both sides are compared with Stereo 0,
// Volume 1, where the left side carries it unchanged.
TEST (MeasuredLevel, StereoPlacementKeepsThePowerAndVolumeScales)
{
    struct Case
    {
        float stereo, volume;
    };
    const Case cases[] = { { 0.0f, 0.5f },   { 0.25f, 1.0f }, { 0.5f, 1.0f },
                           { 0.75f, 0.25f }, { 1.0f, 1.0f },  { 0.5f, 0.0f } };
    const double rate = 44100.0, frequency = 440.0;

    const auto render = [&] (float stereo, float volume)
    {
        EngineHarness engine (rate);
        engine.set (Osc3Waveform, 1.0f);
        engine.set (Osc3Octave, 0.7f);
        engine.set (Osc3ModMix, 1.0f);
        engine.set (Stereo, stereo);
        engine.set (Volume, volume);
        engine.render (1);
        Block all;
        for (int done = 0; done < (int) (1.2 * rate); done += 256)
        {
            const auto block = engine.render (256, done == 0 ? std::vector<MidiMessage> { noteOn (0, 45) }
                                                             : std::vector<MidiMessage> {});
            all.left.insert (all.left.end(), block.left.begin(), block.left.end());
            all.right.insert (all.right.end(), block.right.begin(), block.right.end());
        }
        return std::pair { heardAmplitude (all.left, frequency, rate, 0.1),
                           heardAmplitude (all.right, frequency, rate, 0.1) };
    };

    const double unchanged = render (0.0f, 1.0f).first;
    ASSERT_GT (unchanged, 0.1);
    for (const auto& c : cases)
    {
        const auto [left, right] = render (c.stereo, c.volume);
        const double angle = 0.5 * std::numbers::pi * c.stereo;
        const double expectedLeft = c.volume * std::cos (angle), expectedRight = c.volume * std::sin (angle);
        EXPECT_NEAR (left / unchanged, expectedLeft, 0.002) << c.stereo << " " << c.volume;
        EXPECT_NEAR (right / unchanged, expectedRight, 0.002) << c.stereo << " " << c.volume;
    }
}
// A new instance's parameters, heard: oscillator 2 four octaves down (110 Hz for note 69, through a window of
// 65535 steps), oscillator 1 at 2^-14 (below hearing), oscillator 3 not routed; both pictures mixed at full level,
// placed in the middle (gains of about 0.708), at half volume; notes on any channel; the release takes
// e^(7.5 x 0.01 - 5.5) s per time constant down to silence.
TEST (MeasuredLevel, TheDefaultsAsHeard)
{
    const double rate = 44100.0, frequency = 110.0 * 65536.0 / 65535.0;
    EngineHarness engine (rate);
    auto& brightness = engine->pictureTables (1).brightness;
    for (int i = 0; i < tableSize; ++i) // small, so that the filter stays linear
        brightness[i].store (0.01f * (float) std::sin (2.0 * std::numbers::pi * i / 65536.0),
                             std::memory_order_relaxed);
    engine.render (1);

    Block heard;
    for (int done = 0; done < (int) (1.3 * rate); done += 256)
    {
        const auto block = engine.render (256, done == 0 ? std::vector<MidiMessage> { noteOn (0, 69, 100, 5) }
                                                         : std::vector<MidiMessage> {});
        heard.left.insert (heard.left.end(), block.left.begin(), block.left.end());
        heard.right.insert (heard.right.end(), block.right.begin(), block.right.end());
    }
    const size_t from = (size_t) (0.2 * rate);
    EXPECT_NEAR (cents (crossingFrequency (heard.right, from, rate, 0.25 * peakOf (heard.right, from)) / frequency),
                 0.0, 0.1);
    // the placement's parabola comes within 0.1 % of the cosine
    const double expected = 0.5 * std::cos (0.25 * std::numbers::pi) * 0.01
                          * outputGain (12500.0, 0.2, rate, frequency);
    EXPECT_NEAR (heardAmplitude (heard.left, frequency, rate, 0.2), expected, 0.005 * expected);
    EXPECT_NEAR (heardAmplitude (heard.right, frequency, rate, 0.2), expected, 0.005 * expected);

    std::vector<float> release;
    for (int i = 0; i < 3000; ++i)
        release.push_back (
            engine.render (1, i == 0 ? std::vector<MidiMessage> { noteOff (0, 69, 5) } : std::vector<MidiMessage> {})
                .left[0]);
    size_t silent = release.size();
    for (size_t i = release.size(); i-- > 0 && release[i] == 0.0f;)
        silent = i;
    const float step = 1.0f - (float) std::exp (-std::exp (5.5 - 7.5 * (double) 0.01f) / rate);
    EXPECT_NEAR ((double) silent, std::ceil (std::log (0.001) / std::log (1.0 - step)), 1.0);
}
} // namespace tarnavel::test

// Pitch as a listener hears it: frequencies from the zero crossings of rendered sines, against equal temperament.
#include "SignalMeasures.h"
#include "ToneSetup.h"

#include <gtest/gtest.h>

namespace tarnavel::test
{
namespace
{
using Side = ToneSetup::Side;

// A tenth of a cent: far below what one hears, above the few hundredths the float phase sums round away.
constexpr double centsTolerance = 0.1;

// Frequency of the heard side from 0.1 s on, over one second.
double measuredFrequency (ToneSetup& tone, int note)
{
    const auto s = tone.play ((int) (1.1 * tone.rate), { noteOn (0, note) });
    const size_t from = (size_t) (0.1 * tone.rate);
    return crossingFrequency (s, from, tone.rate, 0.25 * peakOf (s, from));
}
} // namespace

TEST (Pitch, NotesFollowEqualTemperamentAtEachSampleRate)
{
    struct Case
    {
        const char* name;
        double rate;
        int oscillator; // 0 and 1 read pictures 1 and 2, 2 its basic sine
        int note;
        float octave;     // 0.7 is x1, 0.75 x2, 0.5 x1/16
        bool followsNote; // otherwise the oscillator keeps to note 0
        int windowEnd;    // of the picture, whose window starts at 0
        double expected;
    };
    // Oscillator 3 goes once through its sine table per cycle; a picture oscillator once through its window,
    // whose period is end - start table entries: 65535 for the whole picture.
    const Case cases[] = {
        { "A4 on the sine, 44.1 kHz", 44100.0, 2, 45, 0.7f, true, 65535, 440.0 },
        { "A4 on the sine, 96 kHz", 96000.0, 2, 45, 0.7f, true, 65535, 440.0 },
        { "A6, one octave up", 44100.0, 2, 69, 0.75f, true, 65535, 2.0 * 1760.0 },
        { "A5, four octaves down", 96000.0, 2, 57, 0.5f, true, 65535, 880.0 / 16.0 },
        { "note ignored: C1", 96000.0, 2, 60, 0.7f, false, 65535, equalTemperedHertz (0) },
        { "picture 1, whole window", 44100.0, 0, 45, 0.7f, true, 65535, 440.0 * 65536.0 / 65535.0 },
        { "picture 2, quarter window", 96000.0, 1, 45, 0.7f, true, 16384, 440.0 * 65536.0 / 16384.0 },
        { "picture 2 ignores the note", 44100.0, 1, 70, 0.75f, false, 65535,
          2.0 * equalTemperedHertz (0) * 65536.0 / 65535.0 },
    };
    for (const auto& c : cases)
    {
        ToneSetup tone (c.rate, c.oscillator == 2 ? Side::oscillator3 : Side::pictures);
        tone.set (Osc1Octave + c.oscillator, c.octave);
        tone.set (Osc1Midi + c.oscillator, c.followsNote ? 1.0f : 0.0f);
        tone.set (ModOscMix, c.oscillator == 1 ? 1.0f : 0.0f); // the mix passes oscillator 1 only, or 2 only
        if (c.oscillator < 2)
        {
            // one sine cycle per window
            tone.fillPictureWithSine (c.oscillator, c.windowEnd == 65535 ? 65536 : c.windowEnd);
            tone.engine->setWindowEnd (c.oscillator, c.windowEnd);
        }
        tone.settle();
        const double frequency = measuredFrequency (tone, c.note);
        EXPECT_NEAR (cents (frequency / c.expected), 0.0, centsTolerance) << c.name << ": " << frequency << " Hz";
    }
}

TEST (Pitch, BendReachesTheRangeInSemitonesAtBothEnds)
{
    struct Case
    {
        float range; // PBRange: 24 x, to the nearest whole semitone, ties to the even one
        int bend;    // 0 .. 16383, centre 8192
        double expectedCents;
    };
    const Case cases[] = {
        { 0.0834f, 16383, 200.0 }, { 0.0834f, 0, -200.0 }, // the default range: 2 semitones
        { 1.0f, 16383, 2400.0 },   { 1.0f, 0, -2400.0 },   // two octaves
        { 0.1875f, 16383, 400.0 },                         // 4.5 goes to 4
        { 0.0625f, 0, -200.0 },                            // 1.5 goes to 2
        { 0.1042f, 0, -300.0 },                            // 2.5008 goes to 3
        { 0.0f, 16383, 0.0 },      { 1.0f, 8192, 0.0 },
    };
    for (const auto& c : cases)
    {
        for (double rate : { 44100.0, 96000.0 })
        {
            ToneSetup tone (rate, Side::oscillator3);
            tone.set (PBRange, c.range);
            tone.settle ({ bend (0, c.bend) }); // a silent block: the bend is there in full from the first sample
            const double frequency = measuredFrequency (tone, 45);
            EXPECT_NEAR (cents (frequency / 440.0), c.expectedCents, centsTolerance)
                << c.range << " " << c.bend << " at " << rate;
        }
    }
}

// An octave change slides: the multiplier moves 0.05 % of the remaining way per sample, so a jump from x1 to x2
// passes x1.5 after ln 0.5 / ln 0.9995 samples, whatever the sample rate.
TEST (Pitch, OctaveChangeSlidesWithAHalfwayTimeOf1386Samples)
{
    const double halfway = std::log (0.5) / std::log (1.0 - 0.0005);
    for (double rate : { 44100.0, 96000.0 })
    {
        ToneSetup tone (rate, Side::oscillator3);
        tone.settle();
        tone.play (4410, { noteOn (0, 45) });
        tone.set (Osc3Octave, 0.75f);
        const auto s = tone.play (8000);

        const auto crossings = upwardCrossings (s, 0, 0.25 * peakOf (s, 0));
        double passed = -1.0;
        for (size_t i = 1; i + 1 < crossings.size() && passed < 0.0; ++i)
        {
            // frequency over the cycles ending and starting at crossing i, placed at their middles
            const double before = rate / (crossings[i] - crossings[i - 1]),
                         after = rate / (crossings[i + 1] - crossings[i]);
            const double tBefore = 0.5 * (crossings[i] + crossings[i - 1]),
                         tAfter = 0.5 * (crossings[i + 1] + crossings[i]);
            if (before < 660.0 && after >= 660.0)
                passed = tBefore + (660.0 - before) / (after - before) * (tAfter - tBefore);
        }
        // the filter delays the heard tone by a few samples
        EXPECT_NEAR (passed, halfway, 0.01 * halfway) << "samples at " << rate;
        EXPECT_NEAR (rate / (crossings.back() - crossings[crossings.size() - 2]), 880.0, 880.0 * 0.02);
    }
}
} // namespace tarnavel::test

#include "DemoPhrase.h"

#include <algorithm>

namespace tarnavel::render
{
namespace
{
struct Phrase
{
    uint32_t sampleRate;
    std::vector<TimedMidiEvent> events;

    void add (int milliseconds, uint8_t status, uint8_t data1, uint8_t data2)
    {
        // Nearest sample, halves away from zero, as for MIDI file times.
        const auto index = ((int64_t) milliseconds * sampleRate * 2 + 1000) / 2000;
        events.push_back ({ index, { status, data1, data2 }, 3 });
    }

    void note (int startMilliseconds, int lengthMilliseconds, uint8_t key)
    {
        add (startMilliseconds, 0x90, key, 100);
        add (startMilliseconds + lengthMilliseconds, 0x80, key, 0);
    }
};
} // namespace

std::vector<TimedMidiEvent> demoPhrase (uint32_t sampleRate)
{
    Phrase phrase { sampleRate, {} };

    // A rising and falling melody in eighth notes at 120 bpm.
    const uint8_t melody[] = { 60, 64, 67, 72, 71, 67, 64, 62 };
    for (int i = 0; i < 8; ++i)
        phrase.note (250 * i, 230, melody[i]);

    // A chord from 2 s to 4 s, bent up two semitones and back while it sounds.
    for (const uint8_t key : { 57, 60, 64, 67 })
        phrase.note (2000, 2000, key);
    for (int step = 0; step <= 20; ++step)
    {
        const auto up = step <= 10 ? step : 20 - step;
        const auto bend = 8192 + up * 8191 / 10;
        phrase.add (2800 + 40 * step, 0xe0, (uint8_t) (bend & 0x7f), (uint8_t) (bend >> 7));
    }

    phrase.note (4000, 1200, 45);

    std::stable_sort (phrase.events.begin(), phrase.events.end(),
                      [] (const TimedMidiEvent& a, const TimedMidiEvent& b) { return a.sampleIndex < b.sampleIndex; });
    return phrase.events;
}
} // namespace tarnavel::render

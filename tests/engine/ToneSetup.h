#pragma once

#include "EngineHarness.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace tarnavel::test
{
// One voice heard on one output side, each oscillator straight through its own filter channel (Stereo 0):
// oscillator 3 on the left, or the modulation mix of oscillators 1 and 2 on the right. Only a hundredth of the
// signal enters the filter, where its saturation terms are then negligible and its response is the linear one.
// Octave multipliers 1, volume 1, stages fast, sustain 1; all set after the rate is known.
class ToneSetup
{
public:
    enum class Side
    {
        oscillator3,
        pictures
    };

    ToneSetup (double sampleRate, Side heard) : engine (sampleRate), rate (sampleRate), side (heard)
    {
        for (int k = 0; k < 3; ++k)
        {
            set (Osc1Attack + 4 * k, 0.0f);
            set (Osc1Decay + 4 * k, 0.0f);
            set (Osc1Sustain + 4 * k, 1.0f);
            set (Osc1Release + 4 * k, 0.0f);
            set (Osc1Octave + k, 0.7f);
        }
        set (Volume, 1.0f);
        set (Stereo, 0.0f);
        set (Osc3Waveform, 1.0f);
        set (Osc3ModMix, side == Side::oscillator3 ? 0.01f : 0.99f);
    }

    // The part of the oscillator's output that enters the filter.
    double share() const { return side == Side::oscillator3 ? (double) 0.01f : 1.0 - (double) 0.99f; }

    void set (int index, float value) { engine.set (index, value); }

    // One cycle of a sine every `period` table entries, in the brightness table of picture 0 or 1.
    void fillPictureWithSine (int picture, int period)
    {
        auto& brightness = engine->pictureTables (picture).brightness;
        for (int i = 0; i < tableSize; ++i)
            brightness[i].store ((float) std::sin (2.0 * std::numbers::pi * i / period), std::memory_order_relaxed);
    }

    // A block without voices: the smoothed values (bend, octaves, cutoff, resonance) jump to their targets.
    void settle (std::vector<MidiMessage> midi = {}) { engine.render (1, midi); }

    // The heard side of `samples` samples, with `midi` in the first block.
    std::vector<float> play (int samples, const std::vector<MidiMessage>& midi = {}, int blockLength = 256)
    {
        std::vector<float> heard;
        heard.reserve ((size_t) samples);
        for (int done = 0; done < samples;)
        {
            const int length = samples - done < blockLength ? samples - done : blockLength;
            const auto block = engine.render (length, done == 0 ? midi : std::vector<MidiMessage> {});
            const auto& s = side == Side::oscillator3 ? block.left : block.right;
            heard.insert (heard.end(), s.begin(), s.end());
            done += length;
        }
        return heard;
    }

    EngineHarness engine;
    const double rate;

private:
    Side side;
};

inline float peakOf (const std::vector<float>& s, size_t from)
{
    float peak = 0.0f;
    for (size_t i = from; i < s.size(); ++i)
        peak = std::fmax (peak, std::fabs (s[i]));
    return peak;
}
} // namespace tarnavel::test

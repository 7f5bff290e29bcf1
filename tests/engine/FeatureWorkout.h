#pragma once

#include "EngineHarness.h"

#include <vector>

namespace tarnavel::test
{
// Every modulation amount, feedback, routing and stereo value away from its switch points, so that every
// branch of the signal path runs.
inline void setEveryFeatureActive (EngineHarness& engine)
{
    for (int i = 0; i < numParameters; ++i)
        engine.set (i, 0.15f + 0.7f * (float) ((i * 37) % 49) / 49.0f);
    engine.set (Channel, 0.0f);
    engine.set (Volume, 0.5f);
    engine.set (Osc1Midi, 1.0f);
    engine.set (Osc2Midi, 1.0f);
    engine.set (Osc3Midi, 0.25f);
    engine.set (Osc1Octave, 0.7f);
    engine.set (Osc2Octave, 0.65f);
    engine.set (Osc3Octave, 0.6f);
    engine.set (Osc3ModMix, 0.5f);
    engine.set (Stereo, 0.3f);
    engine.set (ModOscMix, 0.4f);
    for (int k = 0; k < 3; ++k)
        engine.set (Osc1Sustain + 4 * k, 0.8f);
}

// The MIDI of block number `block`: chords that keep six voices busy, steals, pedal, bend and all notes off.
inline std::vector<MidiMessage> workoutMidi (int block, int blockLength)
{
    std::vector<MidiMessage> midi;
    const int phase = block % 32;
    if (phase == 0)
        for (int i = 0; i < 6; ++i)
            midi.push_back (noteOn (i * 3, 48 + 4 * i));
    if (phase == 8)
        midi.push_back (noteOn (blockLength / 2, 80)); // a seventh note steals
    if (phase == 10)
        midi.push_back (controller (0, 64, 127));
    if (phase == 12)
        for (int i = 0; i < 6; ++i)
            midi.push_back (noteOff (i, 48 + 4 * i));
    if (phase == 16)
        midi.push_back (controller (blockLength / 3, 64, 0));
    if (phase % 4 == 1)
        midi.push_back (bend (blockLength / 4, (block * 977) % 16384));
    if (phase == 30)
        midi.push_back (controller (5, 123, 0));
    return midi;
}
} // namespace tarnavel::test

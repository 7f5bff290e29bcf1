/*
 * Gives tests an Engine driven the way the processor drives it, plus builders for positioned
 * three-byte MIDI messages. EngineHarness owns the Engine and sets every parameter to its default
 * through deriveParameter then storeParameter before prepare at block size 512. render runs one
 * block: beginBlock, each message through handleMidiMessage in list order, then renderBlock into
 * two buffers it returns as a Block. fillPictureTables fills both pictures' brightness, hue and
 * saturation tables from a seeded generator, so equal seeds give equal tables.
 */
#pragma once

#include "engine/Engine.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tarnavel::test
{
struct MidiMessage
{
    int position;
    std::vector<uint8_t> bytes;
};

// The channel runs 1 to 16 and lands in the status byte's low nibble as channel - 1, so channel 1
// gives 0x90.
inline MidiMessage noteOn (int position, int note, int velocity = 100, int channel = 1)
{
    return { position, { (uint8_t) (0x90 | (channel - 1)), (uint8_t) note, (uint8_t) velocity } };
}
inline MidiMessage noteOff (int position, int note, int channel = 1)
{
    return { position, { (uint8_t) (0x80 | (channel - 1)), (uint8_t) note, 0 } };
}
// Always channel 1 (status 0xB0).
inline MidiMessage controller (int position, int number, int value)
{
    return { position, { 0xB0, (uint8_t) number, (uint8_t) value } };
}
inline MidiMessage bend (int position, int value)
{
    // Splits a 14-bit value into its low and high seven bits; the centre 8192 becomes 0x00, 0x40.
    return { position, { 0xE0, (uint8_t) (value & 127), (uint8_t) (value >> 7) } };
}

struct Block
{
    std::vector<float> left, right;
};

// An engine as the processor drives it: every parameter set through the derivation, then prepared.
class EngineHarness
{
public:
    explicit EngineHarness (double rate = 44100.0) : engine (std::make_unique<Engine>())
    {
        for (int i = 0; i < numParameters; ++i)
            set (i, parameterTable[(size_t) i].defaultValue);
        engine->prepare (rate, 512);
    }

    // Every call computes the derived values before the raw value is stored.
    void set (int index, float value)
    {
        engine->deriveParameter (index, value);
        engine->storeParameter (index, value);
    }

    Block render (int numSamples, std::initializer_list<MidiMessage> midi = {})
    {
        return render (numSamples, std::vector<MidiMessage> (midi));
    }

    Block render (int numSamples, const std::vector<MidiMessage>& midi)
    {
        // Both buffers start at 7.0 rather than zero, so a sample the engine leaves unwritten
        // cannot pass as silence.
        Block block { std::vector<float> ((size_t) numSamples, 7.0f), std::vector<float> ((size_t) numSamples, 7.0f) };
        engine->beginBlock();
        for (const auto& m : midi)
            engine->handleMidiMessage (m.position, m.bytes.data(), (int) m.bytes.size());
        engine->renderBlock (block.left.data(), block.right.data(), numSamples);
        return block;
    }

    Engine& operator* () { return *engine; }
    Engine* operator->() { return engine.get(); }

private:
    std::unique_ptr<Engine> engine;
};

// Fills both pictures' tables with values that differ from entry to entry.
inline void fillPictureTables (Engine& engine, uint32_t seed)
{
    for (int k = 0; k < 2; ++k)
    {
        auto& t = engine.pictureTables (k);
        for (int i = 0; i < tableSize; ++i)
        {
            // A linear congruential step; one step per table entry keeps neighbouring values
            // unrelated.
            seed = seed * 1664525u + 1013904223u;
            // seed >> 8 keeps 24 bits, 0 to 16777215; dividing by 2^23 gives 0 to just under 2,
            // and subtracting 1 gives [-1, 1).
            t.brightness[i].store ((float) (seed >> 8) / 8388608.0f - 1.0f, std::memory_order_relaxed);
            seed = seed * 1664525u + 1013904223u;
            t.hue[i].store ((float) (seed >> 8) / 8388608.0f - 1.0f, std::memory_order_relaxed);
            seed = seed * 1664525u + 1013904223u;
            t.saturation[i].store ((float) (seed >> 8) / 8388608.0f - 1.0f, std::memory_order_relaxed);
        }
    }
}
} // namespace tarnavel::test

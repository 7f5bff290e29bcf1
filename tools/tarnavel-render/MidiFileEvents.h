#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarnavel::render
{
// One channel message, as its raw bytes, at the sample where it happens.
struct TimedMidiEvent
{
    int64_t sampleIndex = 0;
    std::array<uint8_t, 3> bytes {};
    int size = 0;
};

struct MidiFileEvents
{
    std::vector<TimedMidiEvent> events; // all tracks merged in time order
    std::string error;                  // empty when the file was read
};

// Events later than this are refused, which also keeps every sum of the render in range.
constexpr int64_t maximumSampleIndex = int64_t { 1 } << 40;

// Reads a standard MIDI file of format 0 or 1 and places its channel messages at their sample indices.
// Tracks merge in time order; events at the same time keep the order of their tracks, then of the file.
MidiFileEvents readMidiFileEvents (std::span<const uint8_t> file, uint32_t sampleRate);
} // namespace tarnavel::render

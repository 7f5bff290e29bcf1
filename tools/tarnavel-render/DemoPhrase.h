#pragma once

#include "MidiFileEvents.h"

#include <vector>

namespace tarnavel::render
{
// The built-in demo: a melody, a held chord with a pitch bend up and back, and a low closing note.
std::vector<TimedMidiEvent> demoPhrase (uint32_t sampleRate);
} // namespace tarnavel::render

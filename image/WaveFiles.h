#pragma once

#include "engine/Engine.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// Wave files read into brightness tables and brightness tables written out as wave files.
namespace tarnavel
{
// The first channel's value (integer samples read as -1..1) at each of the 65 536 frames a table takes from
// the file; nothing for a file that is not a regular file or not a wave the framework's reader decodes safely.
std::optional<std::vector<float>> readWaveTable (const juce::File& file);

// Replaces the file with the table as a 44.1 kHz mono wave of 32-bit floats, only once it is completely
// written. True when it was.
bool writeWaveFile (const std::vector<float>& table, const juce::File& file);
} // namespace tarnavel

#pragma once

#include "engine/Engine.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// Wave files read into brightness tables and brightness tables written out as wave files.
namespace tarnavel
{
// What a usable wave file is, for every reader of wave files (the loader, the renderer's check): a regular file
// whose chunks all lie within it, in a format the framework's reader decodes safely. Fails with why not,
// phrased to follow the file's name ("is not a readable WAV file").
juce::Result checkWaveFile (const juce::File& file);

// The first channel's value (integer samples read as -1..1) at each of the 65 536 frames a table takes from
// the file; nothing, and the problem, for a file checkWaveFile refuses.
std::optional<std::vector<float>> readWaveTable (const juce::File& file, juce::Result& problem);

// Replaces the file with the table as a 44.1 kHz mono wave of 32-bit floats, only once it is completely
// written.
juce::Result writeWaveFile (const std::vector<float>& table, const juce::File& file);
} // namespace tarnavel

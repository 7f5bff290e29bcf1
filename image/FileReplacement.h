#pragma once

#include <juce_core/juce_core.h>

namespace tarnavel
{
// Writes the bytes to a temporary file beside the target and moves it over the target only once every
// byte is on disk, so a failed write leaves an existing file as it was. Fails with the reason, phrased to
// follow the file's name ("could not be written (No space left on device)").
juce::Result replaceFileContents (const juce::File& target, const juce::MemoryBlock& bytes);
} // namespace tarnavel

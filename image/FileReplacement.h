#pragma once

#include <juce_core/juce_core.h>

namespace tarnavel
{
// Writes the bytes to a temporary file beside the target and moves it over the target only once every
// byte is on disk, so a failed write leaves an existing file as it was. True when the target holds them.
bool replaceFileContents (const juce::File& target, const juce::MemoryBlock& bytes);
} // namespace tarnavel

#pragma once

#include <juce_core/juce_core.h>

// Whole files read into memory, never more than a limit. Problems are phrased to follow the file's name
// ("kick.png is larger than 64 MB"), so that every message names the file.
namespace tarnavel
{
// Reads a whole regular file of at most maximumBytes. Fails for a file that is missing or not a regular file,
// larger than the limit (checked before reading and while reading, so a file that grows meanwhile is refused
// too) or unreadable.
juce::Result readWholeFile (const juce::File& file, int64_t maximumBytes, juce::MemoryBlock& bytes);

// The problem of a file larger than the limit: "is larger than 64 MB".
juce::String largerThan (int64_t maximumBytes);
} // namespace tarnavel

#pragma once

#include <juce_core/juce_core.h>

namespace tarnavel
{
enum class DecodeCheck
{
    decodes,
    tooManyPixels, // more than maximumPicturePixels: not decoded at all
    fails
};

// Whether PNG or JPEG data decodes completely, tried through the same library calls as the framework's decoder
// but with error handling of our own, before the framework sees it: the framework's decoders return from the
// libraries' fatal-error callbacks, which those libraries do not survive. Other data is left to the framework.
DecodeCheck checkDecoding (const juce::MemoryBlock& data);
} // namespace tarnavel

#pragma once

#include <juce_core/juce_core.h>

// A name in the temporary folder that no other test process picks: CTest runs tests in parallel processes,
// and getNonexistentChildFile alone hands two of them the same name.
inline juce::File uniqueTempFile (const juce::String& prefix, const juce::String& suffix = {})
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getChildFile (prefix + "-" + juce::Uuid().toDashedString() + suffix);
}

#pragma once

#include <juce_core/juce_core.h>

namespace tarnavel
{
// Whether a file holding PNG or JPEG data decodes completely, tried through the same library calls as the
// framework's decoder but with error handling of our own, before the framework sees it: the framework's
// decoders return from the libraries' fatal-error callbacks, which those libraries do not survive. Other
// files are left to the framework.
bool decodesSafely (const juce::File& file);
} // namespace tarnavel

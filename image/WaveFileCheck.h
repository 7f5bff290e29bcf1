#pragma once

#include <juce_core/juce_core.h>

namespace tarnavel
{
// Whether every chunk of a RIFF or RF64 wave, its sample data aside, lies within the stream: the framework's
// wave reader allocates a metadata chunk at the size the file claims before reading it, so a file of a few
// bytes could ask for gigabytes. Streams of other kinds are left to the reader, which refuses them. The
// stream is read from its start and left where it was.
bool chunksFitInStream (juce::InputStream& in);
} // namespace tarnavel

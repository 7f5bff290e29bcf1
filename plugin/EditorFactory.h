#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TarnavelPlugin;

// The processor's editor. Declared here and defined by the editor layer, which sits above the processor:
// the processor reaches the editor through this one function, linked in with the editor's objects.
juce::AudioProcessorEditor* createTarnavelEditor (TarnavelPlugin& plugin);

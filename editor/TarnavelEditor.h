#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TarnavelPlugin;

// The plug-in window, 600 x 380.
class TarnavelEditor : public juce::AudioProcessorEditor
{
public:
    explicit TarnavelEditor (TarnavelPlugin& owner);
    ~TarnavelEditor() override;

    void paint (juce::Graphics& g) override;

private:
    TarnavelPlugin& plugin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnavelEditor)
};

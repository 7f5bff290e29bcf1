#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TarnavelPlugin;

// How hosts of every format see one of the 49 parameters: every call forwards to the processor's table,
// so setParameter stays the one place where values are stored and derived.
class TarnavelParameter : public juce::AudioProcessorParameterWithID
{
public:
    TarnavelParameter (TarnavelPlugin& owner, int index);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override { return {}; }
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isAutomatable() const override { return true; }

private:
    TarnavelPlugin& plugin;
    const int parameterIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnavelParameter)
};

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A thin base for the instrument's processor: the host-related fields the host adapter fills in.
// The VST wrapper hands it the host callback right after the wrapper is built (the REAPER lookup).
class ZorvAudioProcessor : public juce::AudioProcessor,
                           public juce::VSTCallbackHandler
{
public:
    explicit ZorvAudioProcessor (const BusesProperties& buses);
    ~ZorvAudioProcessor() override;

    void handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&& callback) override;
    juce::pointer_sized_int handleVstManufacturerSpecific (juce::int32, juce::pointer_sized_int, void*, float) override
    {
        return 0;
    }

    // Host functions obtained when the host is REAPER, in this order; null otherwise.
    void* TimeMap2_timeToBeats = nullptr;
    void* GetPlayPosition = nullptr;
    void* GetPlayPosition2 = nullptr;
    void* GetCursorPosition = nullptr;
    void* get_config_var = nullptr;
    bool reaperApiFound = false;

    // The folder holding the module file (the shared object, or the executable) that contains this code.
    juce::File pluginFolder;

    static juce::File findOwnModuleFile();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvAudioProcessor)
};

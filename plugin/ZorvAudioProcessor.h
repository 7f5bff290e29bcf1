#pragma once

#include "plugin/vst2/ProcessorRequest.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// A thin base for the instrument's processor: the host-related fields the host adapter fills in.
// The VST wrapper hands it the host callback right after the wrapper is built (the REAPER lookup).
class ZorvAudioProcessor : public juce::AudioProcessor, public juce::VSTCallbackHandler
{
public:
    explicit ZorvAudioProcessor (const BusesProperties& buses);
    ~ZorvAudioProcessor() override;

    void handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&& callback) override;
    juce::pointer_sized_int handleVstManufacturerSpecific (juce::int32 index, juce::pointer_sized_int value, void* ptr,
                                                           float) override
    {
        return tarnavel::vst2::answerProcessorRequest (*this, index, value, ptr);
    }

    // True from the end of prepareToPlay to the start of releaseResources: only then is there sound. Whoever
    // sees it true also sees everything prepareToPlay set up.
    bool isPrepared() const noexcept { return prepared.load (std::memory_order_acquire); }

    // Two channels, ready for hosts that hand over a missing or a repeated output channel (plugin/vst2).
    juce::AudioBuffer<float>& hostScratchChannels() noexcept { return hostScratch; }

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

protected:
    // The subclass calls these at the end of prepareToPlay and at the start of releaseResources.
    void hostPrepared (int expectedBlockSize)
    {
        hostScratch.setSize (2, juce::jmax (expectedBlockSize, minimumHostScratchFrames));
        prepared.store (true, std::memory_order_release);
    }
    void hostReleased() noexcept { prepared.store (false, std::memory_order_relaxed); }

private:
    static constexpr int minimumHostScratchFrames = 8192;
    std::atomic<bool> prepared { false };
    juce::AudioBuffer<float> hostScratch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvAudioProcessor)
};

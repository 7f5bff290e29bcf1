#pragma once

#include <juce_core/juce_core.h>

class ZorvAudioProcessor;

namespace tarnavel::vst2
{
// Our own VST2 layer reaches the processor behind an effect with a vendor request through the framework's
// dispatcher: index 'TVLz', value 'Proc', and a pointer to a ZorvAudioProcessor* that the processor fills in.
inline constexpr juce::int32 processorRequestIndex = 0x54564c7a;
inline constexpr juce::pointer_sized_int processorRequestValue = 0x50726f63;

// The processor's answer: 1 and its own address for that request, 0 for any other.
inline juce::pointer_sized_int answerProcessorRequest (ZorvAudioProcessor& processor, juce::int32 index,
                                                       juce::pointer_sized_int value, void* ptr) noexcept
{
    if (index != processorRequestIndex || value != processorRequestValue || ptr == nullptr)
        return 0;

    *static_cast<ZorvAudioProcessor**> (ptr) = &processor;
    return 1;
}
} // namespace tarnavel::vst2

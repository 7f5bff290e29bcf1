#include "VstProcessingGuard.h"

#include "ProcessorRequest.h"
#include "plugin/ZorvAudioProcessor.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace tarnavel::vst2
{
namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr int maximumOutputs = 2;

// The framework's callbacks are the same functions for every instance.
std::atomic<Vst2::AEffectProcessProc> frameworkProcessReplacing { nullptr };
std::atomic<Vst2::AEffectDispatcherProc> nextDispatcher { nullptr };

int outputCount (const Vst2::AEffect& effect) noexcept
{
    return std::clamp ((int) effect.numOutputs, 0, maximumOutputs);
}

template <typename Sample>
void writeSilence (Sample** outputs, int channels, int frames) noexcept
{
    if (outputs == nullptr)
        return;

    for (int i = 0; i < channels; ++i)
        if (outputs[i] != nullptr)
            std::fill (outputs[i], outputs[i] + frames, Sample (0));
}

bool distinctAndPresent (float* const* outputs, int channels) noexcept
{
    for (int i = 0; i < channels; ++i)
    {
        if (outputs[i] == nullptr)
            return false;
        for (int j = 0; j < i; ++j)
            if (outputs[j] == outputs[i])
                return false;
    }
    return true;
}

// The processor renders into its own two channels, a piece at a time if the block is longer than they
// are; each host channel that is there gets its channel, so a repeated one ends up holding the last.
void processThroughScratch (Vst2::AEffect* effect, float** inputs, float** outputs, int channels, int frames,
                            ZorvAudioProcessor& processor) noexcept
{
    auto& scratch = processor.hostScratchChannels();
    float* own[maximumOutputs] = { scratch.getWritePointer (0), scratch.getWritePointer (1) };
    const auto process = frameworkProcessReplacing.load (relaxed);

    for (int done = 0; done < frames;)
    {
        const int piece = std::min (frames - done, scratch.getNumSamples());
        process (effect, inputs, own, piece);
        for (int i = 0; i < channels; ++i)
            if (outputs[i] != nullptr)
                std::memcpy (outputs[i] + done, own[i], sizeof (float) * (size_t) piece);
        done += piece;
    }
}

void guardedProcessReplacing (Vst2::AEffect* effect, float** inputs, float** outputs, Vst2::VstInt32 sampleFrames)
{
    const int frames = (int) sampleFrames;
    if (frames <= 0 || outputs == nullptr)
        return;

    const int channels = outputCount (*effect);
    auto* processor = processorOf (effect);
    if (processor == nullptr || ! processor->isPrepared())
    {
        writeSilence (outputs, channels, frames);
        return;
    }

    if (distinctAndPresent (outputs, channels))
        frameworkProcessReplacing.load (relaxed) (effect, inputs, outputs, sampleFrames);
    else
        processThroughScratch (effect, inputs, outputs, channels, frames, *processor);
}

void guardedProcessDoubleReplacing (Vst2::AEffect* effect, double**, double** outputs, Vst2::VstInt32 sampleFrames)
{
    if (sampleFrames > 0)
        writeSilence (outputs, outputCount (*effect), (int) sampleFrames);
}

void guardedSetParameter (Vst2::AEffect* effect, Vst2::VstInt32 index, float value)
{
    if (auto* processor = processorOf (effect))
        if (auto* parameter = processor->getParameters()[(int) index])
            parameter->setValue (value);
}

// The output pins carry the processor's own channel names; the framework fills in the rest (active, a
// speaker arrangement, and pin 0 as the first of a stereo pair) and would name them after its bus.
Vst2::VstIntPtr outputPinProperties (Vst2::AEffectDispatcherProc next, Vst2::AEffect* effect, Vst2::VstInt32 index,
                                     void* ptr)
{
    auto* processor = processorOf (effect);
    if (processor == nullptr || ptr == nullptr)
        return 0;

    // The framework writes its label one byte past the field's length: it writes into room of our own.
    struct
    {
        Vst2::VstPinProperties properties;
        char spare[8];
    } filled {};
    if (next (effect, Vst2::effGetOutputProperties, index, 0, &filled.properties, 0.0f) == 0)
        return 0;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    const auto name = processor->getOutputChannelName ((int) index);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    name.copyToUTF8 (filled.properties.label, sizeof (filled.properties.label));
    name.copyToUTF8 (filled.properties.shortLabel, sizeof (filled.properties.shortLabel));
    std::memcpy (ptr, &filled.properties, sizeof (filled.properties));
    return 1;
}

Vst2::VstIntPtr guardedDispatcher (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                   Vst2::VstIntPtr value, void* ptr, float opt)
{
    const auto next = nextDispatcher.load (relaxed);

    if (opcode == Vst2::effGetOutputProperties)
        return outputPinProperties (next, effect, index, ptr);

    // Events for a processor that is not prepared would only pile up until the next resume throws them away.
    if (opcode == Vst2::effProcessEvents)
        if (auto* processor = processorOf (effect); processor == nullptr || ! processor->isPrepared())
            return 1;

    return next (effect, opcode, index, value, ptr, opt);
}
} // namespace

ZorvAudioProcessor* processorOf (Vst2::AEffect* effect) noexcept
{
    ZorvAudioProcessor* processor = nullptr;
    if (effect != nullptr && effect->dispatcher != nullptr)
        effect->dispatcher (effect, Vst2::effVendorSpecific, processorRequestIndex, processorRequestValue, &processor,
                            0.0f);
    return processor;
}

void installProcessingGuard (Vst2::AEffect& effect) noexcept
{
    if (effect.processReplacing != &guardedProcessReplacing)
        frameworkProcessReplacing.store (effect.processReplacing, relaxed);
    if (effect.dispatcher != &guardedDispatcher)
        nextDispatcher.store (effect.dispatcher, relaxed);

    effect.dispatcher = &guardedDispatcher;
    effect.processReplacing = &guardedProcessReplacing;
    effect.processDoubleReplacing = &guardedProcessDoubleReplacing;
    effect.setParameter = &guardedSetParameter;
}
} // namespace tarnavel::vst2

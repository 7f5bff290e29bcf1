#include "ZorvAudioProcessor.h"

#include "plugin/vst2/ReaperLookup.h"

#include <dlfcn.h>

ZorvAudioProcessor::ZorvAudioProcessor (const BusesProperties& buses)
    : juce::AudioProcessor (buses),
      pluginFolder (findOwnModuleFile().getParentDirectory())
{
}

ZorvAudioProcessor::~ZorvAudioProcessor() = default;

void ZorvAudioProcessor::handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&& callback)
{
    tarnavel::vst2::lookUpReaperFunctions (*this, callback);
}

juce::File ZorvAudioProcessor::findOwnModuleFile()
{
    // The module that holds this very function: the plug-in's .so inside its bundle, or the executable.
    Dl_info info {};
    if (dladdr (reinterpret_cast<const void*> (&ZorvAudioProcessor::findOwnModuleFile), &info) != 0
        && info.dli_fname != nullptr && info.dli_fname[0] == '/')
        return juce::File (juce::CharPointer_UTF8 (info.dli_fname));

    return juce::File::getSpecialLocation (juce::File::currentApplicationFile);
}

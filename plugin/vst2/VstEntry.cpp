// The module's exported entry points: the framework's VST entry, then the instrument's own rules on top.

#include "EffectClose.h"
#include "ReaperLookup.h"
#include "Vst2.h"
#include "VstProcessingGuard.h"
#include "VstRequestFilter.h"
#include "plugin/ZorvAudioProcessor.h"

#define TARNAVEL_VST_EXPORT extern "C" __attribute__ ((visibility ("default")))

// The framework's entry, renamed in JuceVstWrapper.cpp.
extern "C" Vst2::AEffect* tarnavelFrameworkVstEntry (Vst2::audioMasterCallback audioMaster);

namespace
{
bool moduleNameAsksForNoEditor()
{
    return ZorvAudioProcessor::findOwnModuleFile().getFileNameWithoutExtension().containsIgnoreCase ("noGUI");
}

Vst2::AEffect* createEffect (Vst2::audioMasterCallback audioMaster)
{
    const tarnavel::vst2::EntryHostCall hostWithoutEffect (
        [audioMaster] (juce::int32 opcode, juce::int32 index, juce::pointer_sized_int value, void* ptr, float opt)
        { return audioMaster (nullptr, opcode, index, value, ptr, opt); });

    auto* effect = tarnavelFrameworkVstEntry (audioMaster);

    if (effect == nullptr)
        return nullptr;

    tarnavel::vst2::noteEffectCreated();
    tarnavel::vst2::installRequestFilter (*effect, tarnavel::vst2::closeEffect);
    tarnavel::vst2::installProcessingGuard (*effect);

    // A copy of the module named "...noGUI..." reports no editor until the host opens the effect;
    // from effOpen on the framework sets the flag from hasEditor.
    if (moduleNameAsksForNoEditor())
        effect->flags &= ~Vst2::effFlagsHasEditor;

    return effect;
}
} // namespace

TARNAVEL_VST_EXPORT Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster);
TARNAVEL_VST_EXPORT Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster)
{
    return createEffect (audioMaster);
}

// Older Linux hosts look the entry up under the name "main".
TARNAVEL_VST_EXPORT Vst2::AEffect* tarnavelMainAlias (Vst2::audioMasterCallback audioMaster) __asm__ ("main");
TARNAVEL_VST_EXPORT Vst2::AEffect* tarnavelMainAlias (Vst2::audioMasterCallback audioMaster)
{
    return createEffect (audioMaster);
}

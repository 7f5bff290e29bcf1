// The module's exported entry points: the framework's VST entry, then the instrument's own rules on top.

#include "EditorDisplayGuard.h"
#include "EffectClose.h"
#include "ReaperLookup.h"
#include "Vst2.h"
#include "VstProcessingGuard.h"
#include "VstRequestFilter.h"
#include "plugin/ZorvAudioProcessor.h"

#if JUCE_WINDOWS
// The DLL's only export; the framework's renamed entry stays inside (see JuceVstWrapper.cpp).
#define TARNAVEL_VST_EXPORT extern "C" __declspec(dllexport)
#else
#define TARNAVEL_VST_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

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

#if JUCE_LINUX
    tarnavel::vst2::noteEffectCreated();
    tarnavel::vst2::installRequestFilter (*effect, tarnavel::vst2::closeEffect);
#else
    // The host's thread is the framework's message thread: effClose goes straight to the framework.
    tarnavel::vst2::installRequestFilter (*effect);
#endif
#if JUCE_WINDOWS
    tarnavel::vst2::installEditorDisplayGuard (*effect);
#endif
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

#if JUCE_LINUX
// Older Linux hosts look the entry up under the name "main".
TARNAVEL_VST_EXPORT Vst2::AEffect* tarnavelMainAlias (Vst2::audioMasterCallback audioMaster) __asm__("main");
TARNAVEL_VST_EXPORT Vst2::AEffect* tarnavelMainAlias (Vst2::audioMasterCallback audioMaster)
{
    return createEffect (audioMaster);
}
#endif

// The framework's VST client wrapper, compiled here instead of on its own so that its two exported entry
// points get other names: the module's exports are ours (VstEntry.cpp) and wrap the wrapper's entry.
#define VSTPluginMain tarnavelFrameworkVstEntry
#define main_plugin tarnavelFrameworkMainAlias

// The wrapper binds its alias to the symbol "main" by an assembler label, which no macro reaches;
// made weak, it yields to our own "main".
#pragma weak tarnavelFrameworkMainAlias

#ifdef _WIN32
// On Windows the wrapper marks its entry __declspec (dllexport), which MinGW spells as an attribute: under its
// new name the entry stays inside the DLL, whose one export is ours.
#define dllexport used
#endif

#include <juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp>

#ifdef _WIN32
#undef dllexport
#endif

#if JUCE_LINUX
// Closing an effect needs the wrapper's own message-loop helpers, which only this file sees.
#include "EffectClose.h"

#include <atomic>

namespace tarnavel::vst2
{
namespace
{
std::atomic<int> openEffects { 0 };
} // namespace

void noteEffectCreated() noexcept { openEffects.fetch_add (1, std::memory_order_relaxed); }

Vst2::VstIntPtr closeEffect (Vst2::AEffectDispatcherProc frameworkDispatcher, Vst2::AEffect* effect)
{
    const auto lastEffect = openEffects.fetch_sub (1, std::memory_order_relaxed) == 1;
    const juce::ScopedJuceInitialiser_GUI frameworkStaysUp;
    Vst2::VstIntPtr result = 0;
    {
        const juce::SharedResourcePointer<juce::HostDrivenEventLoop> hostDrivesMessages;
        result = frameworkDispatcher (effect, Vst2::effClose, 0, 0, nullptr, 0.0f);
    }

    // With the last effect gone the framework's message thread has ended: the host's thread takes its place
    // for the shutdown that follows.
    if (lastEffect)
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    return result;
}
} // namespace tarnavel::vst2
#endif

// The framework's VST client wrapper, compiled here instead of on its own so that its two exported entry
// points get other names: the module's exports are ours (VstEntry.cpp) and wrap the wrapper's entry.
#define VSTPluginMain tarnavelFrameworkVstEntry
#define main_plugin tarnavelFrameworkMainAlias

// The wrapper binds its alias to the symbol "main" by an assembler label, which no macro reaches;
// made weak, it yields to our own "main".
#pragma weak tarnavelFrameworkMainAlias

#include <juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp>

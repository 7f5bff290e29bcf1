/*
 * Gives the processor base its module folder and its REAPER lookup. The constructor finds the
 * module file that holds this code and keeps its parent folder. The host callback, once handed
 * over, goes to the REAPER lookup, which fills the processor's host function fields.
 */
#include "ZorvAudioProcessor.h"

#include "plugin/vst2/ReaperLookup.h"

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <vector>
#else
#include <dlfcn.h>
#endif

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
    // The module that holds this very function: the plug-in's .so or .dll inside its bundle, or the executable.
#if JUCE_WINDOWS
    HMODULE module = nullptr;
    // FROM_ADDRESS finds the module whose code contains the given function; UNCHANGED_REFCOUNT
    // takes no reference, so nothing has to be released.
    if (GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR> (&ZorvAudioProcessor::findOwnModuleFile), &module))
    {
        // Room for the longest path Windows allows, not only MAX_PATH.
        std::vector<wchar_t> path (32768);
        const auto length = GetModuleFileNameW (module, path.data(), (DWORD) path.size());
        // A length equal to the buffer size means the path was cut short, so it falls through to
        // the application file.
        if (length > 0 && length < path.size())
            return juce::File (juce::String (path.data(), (size_t) length));
    }
#else
    Dl_info info {};
    // Only an absolute path is taken, since a relative name from dladdr would depend on the
    // working folder.
    if (dladdr (reinterpret_cast<const void*> (&ZorvAudioProcessor::findOwnModuleFile), &info) != 0
        && info.dli_fname != nullptr && info.dli_fname[0] == '/')
        return juce::File (juce::CharPointer_UTF8 (info.dli_fname));
#endif

    return juce::File::getSpecialLocation (juce::File::currentApplicationFile);
}

#pragma once

#include "plugin/TarnavelPlugin.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// What every fuzz target shares: the framework initialised once, one processor for the whole run, and a
// scratch folder in memory for the files the loaders read.
namespace fuzzsupport
{
// A folder of this run's own in memory, removed when the run ends normally.
struct ScratchFolder
{
    const juce::File folder = []
    {
        const juce::File shm ("/dev/shm");
        const auto base = shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory);
        auto made = base.getNonexistentChildFile ("tarnavel-fuzz", {}, false);
        made.createDirectory();
        return made;
    }();
    ~ScratchFolder() { folder.deleteRecursively(); }
};

inline juce::File scratchFolder()
{
    static const ScratchFolder scratch;
    return scratch.folder;
}

inline TarnavelPlugin& plugin()
{
    // Never destroyed: at exit the framework's shutdown would run after some of its own statics are gone.
    static const auto* framework = new juce::ScopedJuceInitialiser_GUI();
    // PNG copies of loaded waves go to the user's pictures folder when there is no pictures folder beside the
    // module: here, into the scratch folder.
    static const auto dataHome = []
    { return setenv ("XDG_DATA_HOME", scratchFolder().getFullPathName().toRawUTF8(), 1); }();
    static auto* instance = new TarnavelPlugin();
    juce::ignoreUnused (framework, dataHome);
    return *instance;
}

inline juce::File writeScratchFile (const juce::String& name, const uint8_t* data, size_t size)
{
    const auto file = scratchFolder().getChildFile (name);
    file.replaceWithData (data, size);
    if (size == 0)
        file.create();
    return file;
}
} // namespace fuzzsupport

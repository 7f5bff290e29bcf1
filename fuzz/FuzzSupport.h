#pragma once

#include "plugin/TarnavelPlugin.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// What every fuzz target shares: the framework initialised once, one processor for the whole run, and a
// scratch folder in memory for the files the loaders read.
namespace fuzzsupport
{
inline TarnavelPlugin& plugin()
{
    static const juce::ScopedJuceInitialiser_GUI framework;
    static const auto instance = std::make_unique<TarnavelPlugin>();
    return *instance;
}

inline juce::File scratchFolder()
{
    const juce::File shm ("/dev/shm");
    const auto base = shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory);
    static const auto folder = base.getChildFile ("tarnavel-fuzz-" + juce::String (juce::Process::getCurrentProcessId()));
    folder.createDirectory();
    return folder;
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

#include "FileLocations.h"

#include "image/RegularFile.h"

namespace tarnavel
{
namespace
{
constexpr auto picturesFolderName = "TVLImages";
constexpr auto productFolderName = "Tarnavel";

// A folder of the XDG base directories: the variable when it holds an absolute path, else the fallback below the
// home folder. The framework's lookups read user-dirs.dirs, not these variables.
[[maybe_unused]] juce::File xdgFolder (const char* variable, const char* fallback)
{
    const auto path = juce::SystemStats::getEnvironmentVariable (variable, {});
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File (fallback);
}

juce::File userFolder ([[maybe_unused]] const char* variable, [[maybe_unused]] const char* fallback)
{
#if JUCE_WINDOWS
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile (productFolderName);
#else
    return xdgFolder (variable, fallback).getChildFile (productFolderName);
#endif
}
} // namespace

juce::File picturesFolderFor (const juce::File& moduleFile)
{
    const auto besideModule = moduleFile.getSiblingFile (picturesFolderName);
    if (besideModule.isDirectory())
        return besideModule;

    std::error_code error;
    const auto resolved = std::filesystem::canonical (nativePath (moduleFile), error);
    if (! error)
    {
        const auto besideTarget = fileFromNativePath (resolved).getSiblingFile (picturesFolderName);
        if (besideTarget.isDirectory())
            return besideTarget;
    }
    return besideModule;
}

juce::File userSettingsFolder() { return userFolder ("XDG_CONFIG_HOME", "~/.config"); }

juce::File userPicturesFolder() { return userFolder ("XDG_DATA_HOME", "~/.local/share").getChildFile ("Pictures"); }

bool isPlainFileName (const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    // Both separators on every system, the drive's colon, and control characters, which no picture's name holds.
    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c == '/' || c == '\\' || c == ':' || c < 0x20)
            return false;
    }
    return true;
}

std::optional<juce::File> findProgramPicture (const juce::String& name, const juce::File& picturesFolder)
{
    if (! isPlainFileName (name))
        return {};
    for (const auto& folder : { picturesFolder, userPicturesFolder() })
        if (const auto file = folder.getChildFile (name); isRegularFile (file))
            return file;
    return {};
}
} // namespace tarnavel

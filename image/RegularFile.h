#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <system_error>

namespace tarnavel
{
// The file's path as the standard library's file system functions take it. On Windows they convert a narrow
// string through a narrow code page, which cannot spell most names: there the path goes in as UTF-16.
inline std::filesystem::path nativePath (const juce::File& file)
{
#if JUCE_WINDOWS
    return std::filesystem::path (file.getFullPathName().toWideCharPointer());
#else
    return std::filesystem::path (file.getFullPathName().toStdString());
#endif
}

// The file at a path the standard library's file system functions gave.
inline juce::File fileFromNativePath (const std::filesystem::path& path)
{
#if JUCE_WINDOWS
    return juce::File (juce::String (path.wstring().c_str()));
#else
    return juce::File (juce::String (juce::CharPointer_UTF8 (path.c_str())));
#endif
}

// Whether the path names a regular file, or a link to one. Pipes and devices are never read as pictures or
// waves: a read from one may never end, or never stop giving bytes.
inline bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file (nativePath (file), error);
}
} // namespace tarnavel

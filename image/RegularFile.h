#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <system_error>

namespace tarnavel
{
// Whether the path names a regular file, or a link to one. Pipes and devices are never read as pictures or
// waves: a read from one may never end, or never stop giving bytes.
inline bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error);
}
} // namespace tarnavel

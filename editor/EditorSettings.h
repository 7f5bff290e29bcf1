#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The editor's settings of one user, kept outside the plug-in's state: the file Tarnavel/settings.xml in the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config; %APPDATA% on Windows), holding
// <TarnavelSettings editorScale="2"/>, where 1 is 100 %.
namespace editor_settings
{
juce::File settingsFile();

// The saved zoom as written, when the file holds a finite number within 1..3; nothing when the file is
// missing, unreadable or malformed, or the number is out of range.
std::optional<double> readEditorScale();

// Writes the zoom through a temporary file that then replaces the old one; false when that failed.
bool writeEditorScale (double scale);
} // namespace editor_settings

#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The editor's settings of one user, kept outside the plug-in's state: the file settings.xml in the user's
// settings folder (userSettingsFolder: Tarnavel in $XDG_CONFIG_HOME, else ~/.config; %APPDATA% on Windows),
// holding <TarnavelSettings editorScale="2" chooserFolder="/home/me/Pictures"/>, where 1 is 100 %.
namespace editor_settings
{
juce::File settingsFile();

// The saved zoom as written, when the file holds a finite number within 1..3; nothing when the file is
// missing, unreadable or malformed, or the number is out of range.
std::optional<double> readEditorScale();

// Writes the zoom, keeping the other settings, through a temporary file that then replaces the old one; false
// when that failed.
bool writeEditorScale (double scale);

// The folder the file choosers open in: the one the user last chose a file in, while it exists; else the
// user's Pictures folder (else the home folder).
juce::File chooserFolder();

// Remembers the folder of a file the user chose, as writeEditorScale writes.
bool writeChooserFolder (const juce::File& folder);
} // namespace editor_settings

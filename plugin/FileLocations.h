#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Where the instrument's files are: the pictures folder beside the module, the user's own folders, and the
// picture files a program names.
namespace tarnavel
{
// TVLImages beside the module file as it was loaded; when there is none, TVLImages beside the file a link to
// the module resolves to (a module installed as a link to it); when neither exists, the first.
juce::File picturesFolderFor (const juce::File& moduleFile);

// The user's settings folder, Tarnavel in $XDG_CONFIG_HOME (else ~/.config; %APPDATA% on Windows).
juce::File userSettingsFolder();

// The user's own pictures folder, Tarnavel/Pictures in $XDG_DATA_HOME (else ~/.local/share; %APPDATA% on
// Windows): PNG copies of loaded waves go there when the pictures folder cannot take them. Not created here.
juce::File userPicturesFolder();

// Whether a picture name a program gives is a plain file name: no folder, separator, drive or "..", so that
// it stays inside the folders it is looked for in.
bool isPlainFileName (const juce::String& name);

// The file a program's picture name stands for: in the pictures folder, else in the user's pictures folder;
// none for a name that is not plain or names a regular file in neither.
std::optional<juce::File> findProgramPicture (const juce::String& name, const juce::File& picturesFolder);
} // namespace tarnavel

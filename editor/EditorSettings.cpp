/*
 * Reads and writes the editor's user settings, the window scale and the file chooser's folder, as
 * attributes of one XML element in settings.xml. Every read parses the file afresh through
 * readSettings. Every write goes through writeSetting, which reads the current element, changes
 * one attribute and replaces the file through a temporary file. Missing or bad values fall back to
 * no scale, or to the pictures or home folder.
 */
#include "EditorSettings.h"

#include "plugin/FileLocations.h"

#include <cmath>

namespace editor_settings
{
namespace
{
const juce::String rootTag { "TarnavelSettings" }, scaleAttribute { "editorScale" },
    folderAttribute { "chooserFolder" };
constexpr double smallestScale = 1.0, largestScale = 3.0;
// Anything larger is not a settings file of ours: it is not read.
constexpr juce::int64 largestFile = 64 * 1024;

// The settings element of the file; null when the file is missing, unreadable or malformed.
std::unique_ptr<juce::XmlElement> readSettings()
{
    const auto file = settingsFile();
    // Size is checked before parsing, so an oversized file is never read.
    if (! file.existsAsFile() || file.getSize() > largestFile)
        return {};

    juce::XmlDocument document (file);
    auto root = document.getDocumentElement();
    // A parse error rejects the file even when a partial element came back.
    if (root == nullptr || document.getLastParseError().isNotEmpty() || ! root->hasTagName (rootTag))
        return {};
    return root;
}

// Sets one attribute and keeps the others that the file holds.
bool writeSetting (const juce::String& attribute, const juce::String& value)
{
    const auto file = settingsFile();
    if (! file.getParentDirectory().createDirectory())
        return false;

    auto root = readSettings();
    // With no readable file, a new element is started, so a malformed file is replaced by one
    // holding only this attribute.
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> (rootTag);
    root->setAttribute (attribute, value);

    juce::TemporaryFile temporary (file);
    // The temporary file sits beside the target and is moved over it only after a complete write,
    // so a failed write leaves the old file.
    return root->writeTo (temporary.getFile()) && temporary.overwriteTargetFileWithTemporary();
}
} // namespace

juce::File settingsFile() { return tarnavel::userSettingsFolder().getChildFile ("settings.xml"); }

std::optional<double> readEditorScale()
{
    const auto root = readSettings();
    if (root == nullptr || ! root->hasAttribute (scaleAttribute))
        return {};

    const auto text = root->getStringAttribute (scaleAttribute).trim();
    // Only digits and dots are accepted, so "1.5" passes but "-2", "1e0" and "2x" do not. The
    // empty check is needed because an empty string passes containsOnly.
    if (! text.containsOnly ("0123456789.") || text.isEmpty())
        return {};

    const auto scale = text.getDoubleValue();
    if (! std::isfinite (scale) || scale < smallestScale || scale > largestScale)
        return {};
    return scale;
}

bool writeEditorScale (double scale)
{
    // "2", "1.25": as few digits as the value needs.
    auto text = juce::String (scale, 2);
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return writeSetting (scaleAttribute, text);
}

juce::File chooserFolder()
{
    // A saved folder is used only while its path is absolute and still names a directory.
    if (const auto root = readSettings())
        if (const auto saved = root->getStringAttribute (folderAttribute);
            juce::File::isAbsolutePath (saved) && juce::File (saved).isDirectory())
            return juce::File (saved);

    const auto pictures = juce::File::getSpecialLocation (juce::File::userPicturesDirectory);
    return pictures.isDirectory() ? pictures : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

bool writeChooserFolder (const juce::File& folder) { return writeSetting (folderAttribute, folder.getFullPathName()); }
} // namespace editor_settings

#include "EditorSettings.h"

#include <cmath>

namespace editor_settings
{
namespace
{
const juce::String rootTag { "TarnavelSettings" }, scaleAttribute { "editorScale" };
constexpr double smallestScale = 1.0, largestScale = 3.0;
// Anything larger is not a settings file of ours: it is not read.
constexpr juce::int64 largestFile = 64 * 1024;

juce::File configurationFolder()
{
#if JUCE_WINDOWS
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#else
    // The framework's lookup reads user-dirs.dirs, not the environment, so the variable is read here.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    if (juce::File::isAbsolutePath (xdg))
        return juce::File (xdg);
    return juce::File ("~/.config");
#endif
}
} // namespace

juce::File settingsFile() { return configurationFolder().getChildFile ("Tarnavel").getChildFile ("settings.xml"); }

std::optional<double> readEditorScale()
{
    const auto file = settingsFile();
    if (! file.existsAsFile() || file.getSize() > largestFile)
        return {};

    juce::XmlDocument document (file);
    const auto root = document.getDocumentElement();
    if (root == nullptr || document.getLastParseError().isNotEmpty() || ! root->hasTagName (rootTag)
        || ! root->hasAttribute (scaleAttribute))
        return {};

    const auto text = root->getStringAttribute (scaleAttribute).trim();
    if (! text.containsOnly ("0123456789.") || text.isEmpty())
        return {};

    const auto scale = text.getDoubleValue();
    if (! std::isfinite (scale) || scale < smallestScale || scale > largestScale)
        return {};
    return scale;
}

bool writeEditorScale (double scale)
{
    const auto file = settingsFile();
    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::XmlElement root (rootTag);
    // "2", "1.25": as few digits as the value needs.
    auto text = juce::String (scale, 2);
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    root.setAttribute (scaleAttribute, text);

    juce::TemporaryFile temporary (file);
    return root.writeTo (temporary.getFile()) && temporary.overwriteTargetFileWithTemporary();
}
} // namespace editor_settings

#include "editor/TarnavelEditor.h"
#include "lookandfeel/ZorvLookAndFeel.h"
#include "plugin/TarnavelPlugin.h"
#include "HostXErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace juce;

// Runs in a process of its own; CTest fails it on any leak report or assertion printed up to its exit,
// which stands for the library being unloaded.

namespace
{
// Closes the window the way the framework's wrappers do: the processor forgets it, then it goes.
struct CloseEditor
{
    void operator() (AudioProcessorEditor* editor) const
    {
        editor->getAudioProcessor()->editorBeingDeleted (editor);
        delete editor;
    }
};
using Editor = std::unique_ptr<AudioProcessorEditor, CloseEditor>;

// Opens an editor the way a host does, in a window of its own or not, and draws it once, so that every
// control looks the style up.
Editor openEditor (TarnavelPlugin& plugin, bool inWindow)
{
    Editor editor (plugin.createEditorIfNeeded());
    if (inWindow)
    {
        editor->addToDesktop (0);
        editor->setVisible (true);
    }
    editor->createComponentSnapshot (editor->getLocalBounds());
    return editor;
}
} // namespace

TEST (EditorLifetime, SharedLookAndFeelOutlivesEditorsOfSeveralInstances)
{
    ignoreXErrorsLikeAHost();
    std::vector<std::unique_ptr<TarnavelPlugin>> plugins;
    for (int i = 0; i < 3; ++i)
        plugins.push_back (std::make_unique<TarnavelPlugin>());

    auto& shared = ZorvLookAndFeel::getSharedInstance();
    // What the framework's own file browser draws for folders and files; the style caches both.
    ASSERT_NE (shared.getDefaultFolderImage(), nullptr);
    ASSERT_NE (shared.getDefaultDocumentFileImage(), nullptr);

    for (int round = 0; round < 4; ++round)
    {
        std::vector<Editor> editors;
        for (size_t i = 0; i < plugins.size(); ++i)
            editors.push_back (openEditor (*plugins[i], i == (size_t) round % plugins.size()));

        for (auto& editor : editors)
        {
            EXPECT_EQ (&editor->getLookAndFeel(), &shared);
            EXPECT_EQ (&editor->getChildComponent (0)->getLookAndFeel(), &shared);
        }

        // Close in a different order every round; then one instance goes and a new one comes.
        if (round % 2 == 1)
            std::reverse (editors.begin(), editors.end());
        editors.clear();

        plugins[(size_t) round % plugins.size()] = std::make_unique<TarnavelPlugin>();
        EXPECT_EQ (&LookAndFeel::getDefaultLookAndFeel(), &shared) << "still the default between editors";
    }

    // An editor still open when another instance is deleted.
    auto lastEditor = openEditor (*plugins[0], true);
    plugins[1].reset();
    lastEditor.reset();
    plugins.clear();
}

TEST (EditorLifetime, FrameworkRestartMakesAFreshStyle)
{
    // A host that closes its last instance shuts the framework's GUI down, with the style, and may later
    // open a new instance while the library stays loaded.
    ignoreXErrorsLikeAHost();
    {
        auto plugin = std::make_unique<TarnavelPlugin>();
        auto editor = openEditor (*plugin, true);
        ZorvLookAndFeel::getSharedInstance().getDefaultFolderImage();
    }
    shutdownJuce_GUI();
    initialiseJuce_GUI();

    auto plugin = std::make_unique<TarnavelPlugin>();
    auto editor = openEditor (*plugin, true);
    auto& style = ZorvLookAndFeel::getSharedInstance();
    EXPECT_EQ (&LookAndFeel::getDefaultLookAndFeel(), &style);
    EXPECT_EQ (&editor->getLookAndFeel(), &style);
    EXPECT_EQ (style.findColour (Slider::textBoxTextColourId), Colours::black);

    // The new style draws the radius bar: its thumb at 6 of 128 fills pixels 1 to 3 white, the rest shows
    // the brush bar's grey.
    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (175, 366), Colours::white);
    EXPECT_EQ (snapshot.getPixelAt (178, 366), Colour (0xffbfbfbf));
}

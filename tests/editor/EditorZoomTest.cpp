#include "EditorFixture.h"

#include "editor/EditorSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace juce;

namespace
{
// Every test here keeps its settings in a folder of its own, never in the user's.
struct ZoomTest : ::testing::Test
{
    TemporaryFile folderName;
    File folder = folderName.getFile();
    String previous = SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    File settings = folder.getChildFile ("Tarnavel/settings.xml");

    ZoomTest()
    {
        folder.createDirectory();
        setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ZoomTest() override
    {
        setenv ("XDG_CONFIG_HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    void save (const String& text)
    {
        settings.getParentDirectory().createDirectory();
        settings.replaceWithText (text);
    }
};

const KeyPress zoomIn ('+', ModifierKeys::ctrlModifier | ModifierKeys::shiftModifier, '+');
const KeyPress zoomInUnshifted ('=', ModifierKeys::ctrlModifier, '=');
const KeyPress zoomOut ('-', ModifierKeys::ctrlModifier, '-');

// The zoom submenu of the backdrop menu: its items' texts, the ticked one marked.
StringArray zoomItems (TarnavelEditor& editor)
{
    StringArray texts;
    const auto menu = editor.createBackdropMenu();
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Zoom" && it.getItem().subMenu != nullptr)
            for (PopupMenu::MenuItemIterator step (*it.getItem().subMenu); step.next();)
                texts.add (step.getItem().text + (step.getItem().isTicked ? " *" : ""));
    return texts;
}

// What a host's window shows of an editor: the editor placed in it with its own transform.
Image shownInHost (TarnavelEditor& editor)
{
    Component host;
    host.addAndMakeVisible (editor);
    const auto area = host.getLocalArea (&editor, editor.getLocalBounds());
    host.setSize (area.getWidth(), area.getHeight());
    auto image = host.createComponentSnapshot (host.getLocalBounds(), true, 1.0f);
    host.removeChildComponent (&editor);
    return image;
}
} // namespace

TEST_F (ZoomTest, SavedZoomFallsBackWhenItCannotBeUsed)
{
    struct Case
    {
        const char* text; // nullptr: no file
        double zoom;
    };
    const Case cases[] {
        { nullptr, 1.0 },
        { "<TarnavelSettings editorScale=\"2\"/>", 2.0 },
        { "<TarnavelSettings editorScale=\"3\"/>", 3.0 },
        { "<TarnavelSettings editorScale=\"1.25\"/>", 1.25 },
        { "<TarnavelSettings editorScale=\"1.3\"/>", 1.25 }, // between steps: the nearest one
        { "<TarnavelSettings editorScale=\"2.8\"/>", 3.0 },
        { "<TarnavelSettings editorScale=\"0.5\"/>", 1.0 }, // out of range
        { "<TarnavelSettings editorScale=\"3.01\"/>", 1.0 },
        { "<TarnavelSettings editorScale=\"-2\"/>", 1.0 },
        { "<TarnavelSettings editorScale=\"nan\"/>", 1.0 },
        { "<TarnavelSettings editorScale=\"2x\"/>", 1.0 },
        { "<TarnavelSettings editorScale=\"\"/>", 1.0 },
        { "<TarnavelSettings/>", 1.0 },
        { "<OtherSettings editorScale=\"2\"/>", 1.0 },
        { "<TarnavelSettings editorScale=\"2", 1.0 }, // cut off while it was written
        { "", 1.0 },
    };

    for (const auto& c : cases)
    {
        settings.deleteFile();
        if (c.text != nullptr)
            save (c.text);
        EditorFixture f;
        EXPECT_EQ (f.editor->getZoom(), c.zoom) << (c.text != nullptr ? c.text : "no file");
    }

    // A folder where the file should be, and a file that cannot be read.
    settings.deleteFile();
    settings.createDirectory();
    EXPECT_EQ (EditorFixture().editor->getZoom(), 1.0);
    settings.deleteRecursively();
    save ("<TarnavelSettings editorScale=\"2\"/>");
    ::chmod (settings.getFullPathName().toRawUTF8(), 0);
    if (settings.loadFileAsString().isEmpty()) // a user who reads every file reads this one too
    {
        EXPECT_EQ (EditorFixture().editor->getZoom(), 1.0);
    }
}

TEST_F (ZoomTest, KeysAndMenuStepTheZoomAndSaveIt)
{
    EditorFixture f;
    auto& e = *f.editor;
    EXPECT_EQ (zoomItems (e), StringArray ({ "100 % *", "125 %", "150 %", "175 %", "200 %", "250 %", "300 %" }));

    EXPECT_TRUE (e.keyPressed (zoomOut));
    EXPECT_EQ (e.getZoom(), 1.0) << "100 % is the smallest";
    EXPECT_FALSE (settings.exists()) << "written only when the zoom changes";

    EXPECT_TRUE (e.keyPressed (zoomIn));
    EXPECT_EQ (e.getZoom(), 1.25);
    EXPECT_TRUE (e.keyPressed (zoomInUnshifted));
    EXPECT_EQ (e.getZoom(), 1.5);
    EXPECT_EQ (e.getTransform(), AffineTransform::scale (1.5f));
    EXPECT_EQ (settings.loadFileAsString().trim().fromFirstOccurrenceOf ("?>", false, false).trim(),
               "<TarnavelSettings editorScale=\"1.5\"/>");
    EXPECT_EQ (settings.getParentDirectory().getNumberOfChildFiles (File::findFilesAndDirectories), 1)
        << "no temporary file is left";

    e.backdropMenuItemChosen (104);
    EXPECT_EQ (e.getZoom(), 2.0);
    EXPECT_EQ (zoomItems (e)[4], "200 % *");
    EXPECT_EQ (EditorFixture().editor->getZoom(), 2.0) << "the next editor starts with it";

    for (int i = 0; i < 4; ++i)
        e.keyPressed (zoomIn);
    EXPECT_EQ (e.getZoom(), 3.0) << "300 % is the largest";

    // A host's scale factor multiplies the zoom, as the framework applies it to every editor.
    e.setScaleFactor (1.5f);
    EXPECT_EQ (e.getZoom(), 3.0);
    EXPECT_EQ (e.getTransform(), AffineTransform::scale (4.5f));
    EXPECT_EQ (e.getLocalBounds(), Rectangle<int> (0, 0, 600, 380));
}

// At 200 % the pixel-aligned parts of the window are the 100 % window with every pixel doubled: the pictures
// with their black frames (away from the marker rings, which are drawn as curves at each size) and the
// pixel-lettered captions. Text, knobs, the gradient and the wires are drawn anew at each size.
TEST_F (ZoomTest, TwoHundredPercentDoublesEveryPixelOfThePictures)
{
    EditorFixture f;
    for (int picture = 0; picture < 2; ++picture)
    {
        auto image = f.plugin->getPicture (picture);
        Random random (picture + 1);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                image.setPixelAt (x, y, Colour ((uint32) random.nextInt() | 0xff000000u));
    }

    const auto normal = shownInHost (*f.editor);
    ASSERT_EQ (normal.getBounds(), Rectangle<int> (0, 0, 600, 380));
    f.editor->setZoom (2.0);
    const auto doubled = shownInHost (*f.editor);
    ASSERT_EQ (doubled.getBounds(), Rectangle<int> (0, 0, 1200, 760));

    const auto nearMarker = [] (int x, int y, Point<int> frame)
    {
        const auto inPicture = Point<int> (x, y) - frame - Point<int> (1, 1);
        return inPicture.getDistanceFrom ({ 0, 0 }) < 5 || inPicture.getDistanceFrom ({ 255, 255 }) < 5;
    };
    const Rectangle<int> captions[] { { 6, 364, 32, 7 }, { 148, 364, 22, 7 }, { 250, 364, 40, 7 } };

    int compared = 0;
    for (const Point<int> frame : { Point<int> (9, 15), Point<int> (293, 15) })
        for (int y = frame.y; y < frame.y + 258; ++y)
            for (int x = frame.x; x < frame.x + 258; ++x)
            {
                if (nearMarker (x, y, frame))
                    continue;
                for (int k = 0; k < 4; ++k, ++compared)
                    EXPECT_EQ (doubled.getPixelAt (2 * x + (k & 1), 2 * y + (k >> 1)), normal.getPixelAt (x, y))
                        << x << ", " << y;
            }
    for (const auto& caption : captions)
        for (int y = caption.getY(); y < caption.getBottom(); ++y)
            for (int x = caption.getX(); x < caption.getRight(); ++x)
                for (int k = 0; k < 4; ++k, ++compared)
                    ASSERT_EQ (doubled.getPixelAt (2 * x + (k & 1), 2 * y + (k >> 1)), normal.getPixelAt (x, y))
                        << x << ", " << y;
    EXPECT_GT (compared, 4 * 2 * 250 * 250);
}

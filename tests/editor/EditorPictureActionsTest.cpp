/*
 * Checks the editor's picture buttons, blur buttons and file drops against a reference
 * TarnavelPlugin on which the same operation is called directly, comparing pixels and table
 * entries. Each case starts a fresh EditorFixture, draws a pattern into the pictures and converts
 * it, then either presses and releases over a button with a modifier gesture or calls filesDropped
 * at editor coordinates. The gesture table picks one of four operation columns per button. Drop
 * cases write PNG, WAV, bank and program files into a temporary folder that each one deletes at
 * its end.
 */
#include "EditorFixture.h"
#include "HostXErrors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace juce;
using namespace tarnavel;

namespace
{
// A picture on which every whole-picture operation gives a different result.
void drawPattern (TarnavelPlugin& plugin, int picture)
{
    // Red follows x, green y / 2 and blue (7x + 3y) mod 256, so no rotation, flip, half mirror,
    // half swap or doubling leaves it unchanged; e.g. pixel (10, 4) is (10, 2, 82).
    auto image = plugin.getPicture (picture);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            image.setPixelAt (x, y, Colour ((uint8) x, (uint8) (y / 2), (uint8) ((x * 7 + y * 3) & 255)));
    // Brings the engine's tables in line with pixels written straight into the image.
    plugin.convertPicture (picture);
}

// Compares all 256 by 256 pixels exactly and stops at the first difference.
bool samePixels (const Image& a, const Image& b)
{
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

using Operation = std::function<void (TarnavelPlugin&, int)>;

// A named modifier gesture and the operation column it should pick.
struct Mods
{
    const char* name;
    ModifierKeys keys;
    int column; // 0 plain, 1 Shift, 2 Alt, 3 right button or Ctrl
};

const ModifierKeys left { ModifierKeys::leftButtonModifier };
// Alt outranks Shift, and Ctrl or the right button pick column 3 whatever else is held, as
// Ctrl+Alt shows.
const Mods gestures[] {
    { "plain", left, 0 },
    { "Shift", left.withFlags (ModifierKeys::shiftModifier), 1 },
    { "Alt", left.withFlags (ModifierKeys::altModifier), 2 },
    { "Alt+Shift", left.withFlags (ModifierKeys::altModifier | ModifierKeys::shiftModifier), 2 },
    { "Ctrl", left.withFlags (ModifierKeys::ctrlModifier), 3 },
    { "Ctrl+Alt", left.withFlags (ModifierKeys::ctrlModifier | ModifierKeys::altModifier), 3 },
    { "right", ModifierKeys (ModifierKeys::rightButtonModifier), 3 },
};

// Overwrites any file of that name with the bytes and returns it.
File writeFile (const File& folder, const String& name, const void* data, size_t size)
{
    auto file = folder.getChildFile (name);
    file.replaceWithData (data, size);
    return file;
}

// Encodes a 256 by 256 opaque pure-red image as PNG; red's saturation 1 is what the drop case
// reads back as table value 1.
File writeRedPng (const File& folder, const String& name)
{
    Image red (Image::RGB, 256, 256, true);
    red.clear (red.getBounds(), Colours::red);
    MemoryOutputStream png;
    PNGImageFormat().writeImageToStream (red, png);
    return writeFile (folder, name, png.getData(), png.getDataSize());
}
} // namespace

TEST (EditorImageOperations, EachButtonAndGestureRunsItsOperation)
{
    struct Button
    {
        // Which button of the PicturePanel gets pressed.
        TextButton PicturePanel::*button;
        int picture;
        // Indexed by Mods::column.
        Operation columns[4];
    };
    const auto rotate = [] (bool clockwise)
    { return [clockwise] (TarnavelPlugin& p, int k) { p.rotatePicture (k, clockwise); }; };
    const auto flip = [] (bool vertical)
    { return [vertical] (TarnavelPlugin& p, int k) { p.flipPicture (k, vertical); }; };
    const Operation invert = [] (TarnavelPlugin& p, int k) { p.invertPictureColours (k); };
    const Operation invertBrightness = [] (TarnavelPlugin& p, int k) { p.invertPictureBrightness (k); };
    const Operation topHalf = [] (TarnavelPlugin& p, int k) { p.mirrorPictureTopHalf (k); };
    const Operation leftHalf = [] (TarnavelPlugin& p, int k) { p.mirrorPictureLeftHalf (k); };
    const Operation swapV = [] (TarnavelPlugin& p, int k) { p.swapPictureHalvesVertically (k); };
    const Operation swapH = [] (TarnavelPlugin& p, int k) { p.swapPictureHalvesHorizontally (k); };
    const Operation doubleV = [] (TarnavelPlugin& p, int k) { p.doublePictureVertically (k); };
    const Operation doubleH = [] (TarnavelPlugin& p, int k) { p.doublePictureHorizontally (k); };

    const Button buttons[] {
        { &PicturePanel::rotate, 0, { rotate (true), rotate (true), rotate (true), rotate (false) } },
        { &PicturePanel::rotate, 1, { rotate (true), rotate (true), rotate (true), rotate (false) } },
        { &PicturePanel::invert, 0, { invert, invert, invert, invertBrightness } },
        { &PicturePanel::invert, 1, { invert, invert, invert, invertBrightness } },
        { &PicturePanel::verticalMirror, 0, { flip (true), topHalf, swapV, doubleV } },
        { &PicturePanel::verticalMirror, 1, { flip (true), topHalf, swapV, doubleV } },
        { &PicturePanel::horizontalMirror, 0, { flip (false), leftHalf, swapH, doubleH } },
        { &PicturePanel::horizontalMirror, 1, { flip (false), leftHalf, swapH, doubleH } },
    };

    // The operation each gesture should run, applied directly to an identical picture.
    auto reference = std::make_unique<TarnavelPlugin>();
    // A new fixture for every button and gesture so operations never pile up; the shared reference
    // has its picture redrawn by drawPattern before each expected operation.
    for (const auto& b : buttons)
        for (const auto& g : gestures)
        {
            EditorFixture f;
            auto& button = f.editor->pictures[b.picture].*b.button;
            SCOPED_TRACE (button.getTooltip() + " picture " + String (b.picture + 1) + ", " + g.name);
            drawPattern (*f.plugin, 0);
            drawPattern (*f.plugin, 1);
            drawPattern (*reference, b.picture);
            b.columns[g.column](*reference, b.picture);

            // The press alone must leave the picture unlike the reference; the operation runs on
            // release.
            f.editor->mouseDown (mouseEvent (button, { 3, 3 }, g.keys));
            EXPECT_FALSE (samePixels (f.plugin->getPicture (b.picture), reference->getPicture (b.picture)))
                << "a press runs nothing";
            f.editor->mouseUp (mouseEvent (button, { 3, 3 }, g.keys));

            EXPECT_TRUE (samePixels (f.plugin->getPicture (b.picture), reference->getPicture (b.picture)));
            // Gives the reference's other picture the pattern so it can match the fixture's
            // untouched other picture.
            drawPattern (*reference, 1 - b.picture);
            EXPECT_TRUE (samePixels (f.plugin->getPicture (1 - b.picture), reference->getPicture (1 - b.picture)))
                << "the other picture";
            // Entry 17 + 256 * 200 = 51217, pixel (17, 200), samples the tables.
            const int i = 17 + 256 * 200;
            EXPECT_EQ (f.plugin->getEngine().pictureTables (b.picture).brightness[i].load(),
                       reference->getEngine().pictureTables (b.picture).brightness[i].load())
                << "the tables follow";
        }
}

TEST (EditorImageOperations, BlurButtonsBlurTheirPicture)
{
    for (const int picture : { 0, 1 })
    {
        EditorFixture f;
        auto reference = std::make_unique<TarnavelPlugin>();
        drawPattern (*f.plugin, picture);
        drawPattern (*reference, picture);
        reference->blurPicture (picture);

        // Calls buttonClicked directly, with no mouse events.
        f.editor->buttonClicked (&f.editor->pictures[picture].blur);
        EXPECT_TRUE (samePixels (f.plugin->getPicture (picture), reference->getPicture (picture))) << picture;
        // The other picture keeps its starting grey.
        EXPECT_EQ (f.plugin->getPicture (1 - picture).getPixelAt (9, 9), Colour (0xff7f7f7f));
    }
}

//==============================================================================
TEST (EditorDrops, AcceptsOnlyListsWhoseFirstFileQualifies)
{
    struct Case
    {
        StringArray files;
        bool interested;
    };
    // Extensions match regardless of case, only the first file decides, an empty list is refused
    // and so is a name without an extension.
    const Case cases[] {
        { { "/a/b.png" }, true },
        { { "/a/b.PNG" }, true },
        { { "/a/b.jpg" }, true },
        { { "/a/b.gif" }, true },
        { { "/a/b.wav" }, true },
        { { "/a/b.fxb" }, true },
        { { "/a/b.fxp" }, true },
        { { "/a/b.bmp" }, false },
        { { "/a/b.bmp", "/a/c.png" }, false },
        { { "/a/c.png", "/a/b.bmp" }, true },
        { {}, false },
        { { "/a/png" }, false },
    };

    EditorFixture f;
    for (const auto& c : cases)
        EXPECT_EQ (f.editor->isInterestedInFileDrag (c.files), c.interested) << c.files.joinIntoString (", ");
}

TEST (EditorDrops, PicturesLoadIntoTheViewUnderTheDrop)
{
    // Supplies an unused name only; the folder is created here and deleted at the end.
    const TemporaryFile folderName;
    const auto folder = folderName.getFile();
    folder.createDirectory();
    const auto png = writeRedPng (folder, "red.png");
    const auto upper = writeRedPng (folder, "upper.PNG");

    EditorFixture f;
    f.editor->setVisible (true); // as a window that shows it; the drop looks for the visible child under the pointer
    // (300, 330) lies over the colour panel, over neither picture, so both stay grey.
    f.editor->filesDropped ({ png.getFullPathName() }, 300, 330); // over the colour panel
    EXPECT_EQ (f.plugin->getPicture (0).getPixelAt (5, 5), Colour (0xff7f7f7f));
    EXPECT_EQ (f.plugin->getPicture (1).getPixelAt (5, 5), Colour (0xff7f7f7f));

    // Picture 2's view starts at (294, 16), so (394, 116) falls inside it; the second path does
    // not exist.
    f.editor->filesDropped ({ upper.getFullPathName(), "/nowhere/x.png" }, 294 + 100, 16 + 100);
    EXPECT_EQ (f.plugin->getPicture (1).getPixelAt (5, 5), Colours::red);
    EXPECT_EQ (f.plugin->getPicture (0).getPixelAt (5, 5), Colour (0xff7f7f7f)) << "picture 2 only";
    // Red's saturation 1 maps to 1 * 2 - 1 = 1.
    EXPECT_EQ (f.plugin->getEngine().pictureTables (1).saturation[0].load(), 1.0f);

    // A WAV on picture 1: its samples become picture 1's brightness table.
    auto source = std::make_unique<TarnavelPlugin>();
    drawPattern (*source, 0);
    const auto wav = folder.getChildFile ("wave.wav");
    source->savePictureAsWav (0, wav);
    ASSERT_TRUE (wav.existsAsFile());
    // (13, 19) lies inside picture 1's view at (10, 16).
    f.editor->filesDropped ({ wav.getFullPathName() }, 10 + 3, 16 + 3);
    for (const int i : { 0, 1000, 65535 })
        EXPECT_EQ (f.plugin->getEngine().pictureTables (0).brightness[i].load(),
                   source->getEngine().pictureTables (0).brightness[i].load())
            << i;

    folder.deleteRecursively();
}

TEST (EditorDrops, BankAndProgramFilesRestoreTheStateAnywhere)
{
    ignoreXErrorsLikeAHost(); // a file that holds no state is told in a window of its own
    const TemporaryFile folderName;
    const auto folder = folderName.getFile();
    folder.createDirectory();

    auto source = std::make_unique<TarnavelPlugin>();
    source->setParameter (Cutoff, 0.125f);
    MemoryBlock state;
    source->getStateInformation (state);

    struct Case
    {
        const char* name;
        size_t header;
    };
    // A bank gets a zeroed 160-byte header and a program a 60-byte one ahead of the state, and the
    // drop lands over the cutoff knob rather than a picture.
    for (const auto& c : { Case { "bank.fxb", 160 }, Case { "program.fxp", 60 } })
    {
        MemoryBlock file (c.header, true);
        file.append (state.getData(), state.getSize());
        const auto dropped = writeFile (folder, c.name, file.getData(), file.getSize());

        EditorFixture f;
        f.editor->filesDropped ({ dropped.getFullPathName() }, 6 + 20, 305 + 20); // over the cutoff knob
        EXPECT_EQ (f.plugin->getParameter (Cutoff), 0.125f) << c.name;
        // The parameter is set at once, but the slider shows it only after deliverChanges.
        f.deliverChanges();
        EXPECT_EQ (f.editor->cutoffSlider.getValue(), 0.125) << c.name;
    }

    // Files no longer than their header hand nothing over.
    const MemoryBlock headerOnly (160, true);
    const auto empty = writeFile (folder, "empty.fxb", headerOnly.getData(), headerOnly.getSize());
    EditorFixture f;
    const float before = f.plugin->getParameter (Cutoff);
    // (100, 100) lies over picture 1, yet a header-only file changes nothing.
    f.editor->filesDropped ({ empty.getFullPathName() }, 100, 100);
    EXPECT_EQ (f.plugin->getParameter (Cutoff), before);

    folder.deleteRecursively();
}

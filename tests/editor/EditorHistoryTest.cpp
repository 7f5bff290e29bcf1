/*
 * Tests the picture undo history that the processor keeps. Edits made through the editor (a
 * stroke, an operation, a dropped file) are captured as PictureState snapshots of pixels and
 * tables. They are then undone and redone through key presses and the backdrop menu, including
 * after the editor is destroyed and rebuilt. menuTexts reads the Undo and Redo labels the backdrop
 * menu would show. Later tests check that a state restore clears the history while choosing
 * program 0 keeps it, and that PictureHistory stays within maximumBytes by dropping its oldest
 * steps.
 */
#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace juce;
using namespace tarnavel;

namespace
{
// What a listener hears from a picture and what the user sees: its pixels and its three tables.
struct PictureState
{
    // All 256 × 256 pixels in row order, as ARGB values.
    std::vector<uint32> pixels;
    // Brightness, hue and saturation interleaved per index, so entry 3 × i is the brightness at i.
    std::vector<float> tables;

    static PictureState of (TarnavelPlugin& plugin, int picture)
    {
        PictureState s;
        const auto image = plugin.getPicture (picture);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                s.pixels.push_back (image.getPixelAt (x, y).getARGB());
        const auto& t = plugin.getEngine().pictureTables (picture);
        for (int i = 0; i < tableSize; ++i)
            s.tables.insert (s.tables.end(), { t.brightness[i].load(), t.hue[i].load(), t.saturation[i].load() });
        return s;
    }

    bool operator== (const PictureState& other) const { return pixels == other.pixels && tables == other.tables; }
};

// Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y both redo, and the redo loop alternates between them.
const KeyPress undoKey ('z', ModifierKeys::ctrlModifier, 0);
const KeyPress redoKey ('z', ModifierKeys::ctrlModifier | ModifierKeys::shiftModifier, 0);
const KeyPress otherRedoKey ('y', ModifierKeys::ctrlModifier, 0);

std::vector<String> menuTexts (TarnavelEditor& editor)
{
    std::vector<String> texts;
    const auto menu = editor.createBackdropMenu();
    // Items with a submenu are skipped; each remaining label gets " (off)" when it is disabled,
    // for example "Undo (off)" on a fresh history.
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().subMenu == nullptr) // the zoom steps are another test's
            texts.push_back (it.getItem().text + (it.getItem().isEnabled ? "" : " (off)"));
    return texts;
}

File writeStripedPng (const File& folder)
{
    // A gradient unlike the starting picture, so a load of this file always changes the pixels; x
    // × 6 reaches 234 and y × 8 reaches 232, both within a byte.
    Image image (Image::RGB, 40, 30, true);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixelAt (x, y, Colour ((uint8) (x * 6), (uint8) (y * 8), (uint8) 200));
    const auto file = folder.getChildFile ("stripes.png");
    // The stream closes when the function returns, before any caller reads the file.
    FileOutputStream out (file);
    PNGImageFormat().writeImageToStream (image, out);
    return file;
}
} // namespace

// A stroke, an operation and a load on picture 1, each undone and redone by the keys and named in the backdrop
// menu; the history lives on in the processor while the editor is closed and opened again.
TEST (EditorHistory, UndoAndRedoAStrokeAnOperationAndALoad)
{
    // Only the temporary file's name is used, made into a folder here and removed at the end of
    // the test.
    const TemporaryFile folderName;
    folderName.getFile().createDirectory();
    const auto png = writeStripedPng (folderName.getFile());

    EditorFixture f;
    auto* e = f.editor.get();
    e->setVisible (true);
    EXPECT_EQ (menuTexts (*e), (std::vector<String> { "Undo (off)", "Redo (off)" }));

    std::vector<PictureState> states { PictureState::of (*f.plugin, 0) };
    const auto secondPicture = PictureState::of (*f.plugin, 1);

    e->brushBar.colourSelector.setCurrentColour (Colours::orange, sendNotificationSync);
    auto& view = e->pictures[0].view;
    // A drag from (30, 40) in steps of 9, with y rising by a third of x, ending at (200, 100) so
    // the mouse-up closes one stroke.
    e->mouseDown (mouseEvent (view, { 30, 40 }, leftButton));
    for (int x = 30; x < 200; x += 9)
        e->mouseDrag (mouseEvent (view, { (float) x, 40.0f + (float) x / 3.0f }, leftButton));
    e->mouseUp (mouseEvent (view, { 200, 100 }, leftButton));
    states.push_back (PictureState::of (*f.plugin, 0));
    EXPECT_EQ (menuTexts (*e)[0], "Undo Stroke");

    // The editor closes and opens again between two edits.
    f.editor.reset();
    f.editor = std::make_unique<TarnavelEditor> (*f.plugin);
    e = f.editor.get();
    e->setVisible (true);
    EXPECT_EQ (menuTexts (*e)[0], "Undo Stroke");

    // The rotate action is taken on mouse-up with the left button; the right button turns the
    // other way.
    e->mouseUp (mouseEvent (e->pictures[0].rotate, { 1, 1 }, leftButton));
    states.push_back (PictureState::of (*f.plugin, 0));
    EXPECT_EQ (menuTexts (*e)[0], "Undo Rotate");

    // Picture 1's view sits at (10, 16), so this drops the file 50 pixels inside it.
    e->filesDropped ({ png.getFullPathName() }, 10 + 50, 16 + 50);
    states.push_back (PictureState::of (*f.plugin, 0));
    EXPECT_EQ (menuTexts (*e)[0], "Undo Load");
    // Each edit must change the picture, or undo and redo could not be told apart.
    for (size_t i = 1; i < states.size(); ++i)
        ASSERT_FALSE (states[i] == states[i - 1]) << "edit " << i << " changed the picture";

    // Undo from the newest state back to the first, one state per key press.
    for (size_t i = states.size() - 1; i > 0; --i)
    {
        EXPECT_TRUE (e->keyPressed (undoKey));
        EXPECT_TRUE (PictureState::of (*f.plugin, 0) == states[i - 1]) << "undo back to state " << i - 1;
    }
    EXPECT_FALSE (f.plugin->getPictureHistory().canUndo());
    EXPECT_EQ (menuTexts (*e), (std::vector<String> { "Undo (off)", "Redo Stroke" }));

    for (size_t i = 1; i < states.size(); ++i)
    {
        // i = 1 and 3 use Ctrl+Y and i = 2 uses Ctrl+Shift+Z, so both redo keys are checked.
        EXPECT_TRUE (e->keyPressed (i % 2 == 0 ? redoKey : otherRedoKey));
        EXPECT_TRUE (PictureState::of (*f.plugin, 0) == states[i]) << "redo to state " << i;
    }

    // From the menu as well.
    e->backdropMenuItemChosen (1);
    EXPECT_TRUE (PictureState::of (*f.plugin, 0) == states[2]);
    EXPECT_EQ (menuTexts (*e)[1], "Redo Load");
    e->backdropMenuItemChosen (2);
    EXPECT_TRUE (PictureState::of (*f.plugin, 0) == states[3]);

    EXPECT_TRUE (PictureState::of (*f.plugin, 1) == secondPicture) << "picture 2 never changed";
    folderName.getFile().deleteRecursively();
}

// A wave's brightness table is not its grey picture's conversion: undo and redo of its load give the table back.
TEST (EditorHistory, WaveLoadComesBackWithItsTable)
{
    const TemporaryFile folderName;
    folderName.getFile().createDirectory();
    TarnavelPlugin source;
    // Every 97th pixel gets a colour from its own index, with x = i & 255 and y = i >> 8, giving a
    // picture whose tables can be checked afterwards.
    for (int i = 0; i < 65536; i += 97)
        source.getPicture (0).setPixelAt (i & 255, i >> 8, Colour ((uint8) i, (uint8) (i >> 3), (uint8) (i >> 8)));
    source.convertPicture (0);
    const auto wav = folderName.getFile().getChildFile ("wave.wav");
    source.savePictureAsWav (0, wav);

    EditorFixture f;
    f.editor->setVisible (true);
    // Inverting first gives a picture that differs from the start, so the state before the load is
    // not the default one.
    f.editor->mouseUp (mouseEvent (f.editor->pictures[0].invert, { 1, 1 }, leftButton));
    const auto before = PictureState::of (*f.plugin, 0);
    f.editor->filesDropped ({ wav.getFullPathName() }, 10 + 3, 16 + 3);
    const auto loaded = PictureState::of (*f.plugin, 0);
    // The table comes from the wave, not from converting the loaded pixels: brightness at 1000
    // must equal the source's.
    ASSERT_EQ (loaded.tables[3 * 1000], source.getEngine().pictureTables (0).brightness[1000].load());

    EXPECT_TRUE (f.editor->keyPressed (undoKey));
    EXPECT_TRUE (PictureState::of (*f.plugin, 0) == before);
    EXPECT_TRUE (f.editor->keyPressed (redoKey));
    EXPECT_TRUE (PictureState::of (*f.plugin, 0) == loaded);
    folderName.getFile().deleteRecursively();
}

TEST (EditorHistory, StateRestoreStartsANewHistoryAndChoosingTheProgramAgainKeepsIt)
{
    EditorFixture f;
    auto& history = f.plugin->getPictureHistory();
    MemoryBlock state;
    // A snapshot taken before any edit, restored below to show that a restore clears the undo
    // history.
    f.plugin->getStateInformation (state);

    f.editor->mouseUp (mouseEvent (f.editor->pictures[0].invert, { 1, 1 }, leftButton));
    ASSERT_TRUE (history.canUndo());
    f.plugin->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FALSE (history.canUndo());

    f.editor->mouseUp (mouseEvent (f.editor->pictures[0].invert, { 1, 1 }, leftButton));
    f.editor->keyPressed (undoKey);
    ASSERT_TRUE (history.canRedo());
    // Choosing the program again keeps the redo step and adds no undo step.
    f.plugin->setCurrentProgram (0);
    EXPECT_TRUE (history.canRedo());
    EXPECT_FALSE (history.canUndo());
}

// Many whole-picture steps: the history stays within its bound by dropping the oldest steps, keeps at least 100,
// and the steps a new edit makes impossible to redo give their memory back.
TEST (PictureHistoryBound, OldestStepsGoFirstWithinTheBound)
{
    TarnavelPlugin plugin;
    auto& history = plugin.getPictureHistory();
    // Red holds the low byte of the step and green the next byte, so each of the 300 steps gets
    // its own colour.
    const auto colourOf = [] (int step) { return Colour ((uint8) step, (uint8) (step >> 8), (uint8) 77); };
    const auto fill = [&] (int step)
    {
        history.recordWholeEdit (0, "Fill",
                                 [&] {
            plugin.changePicture (0, [&] (Image& image) { image.clear (image.getBounds(), colourOf (step)); });
        });
    };

    constexpr int steps = 300;
    for (int step = 1; step <= steps; ++step)
    {
        fill (step);
        // Checked after every step, not only at the end, so the bound holds throughout.
        ASSERT_LE (history.storedBytes(), (size_t) PictureHistory::maximumBytes) << step;
    }

    const int kept = history.numUndoSteps();
    EXPECT_GE (kept, 100);
    EXPECT_LT (kept, steps);
    for (int i = 0; i < kept; ++i)
        ASSERT_TRUE (history.undo());
    EXPECT_FALSE (history.undo());
    // After undoing every kept step, the picture shows the last step that was dropped: with 150
    // kept it is step 150's colour.
    EXPECT_EQ (plugin.getPicture (0).getPixelAt (9, 9), colourOf (steps - kept)) << "the oldest steps went";

    // Half the steps undone, then a new edit: what could have been redone is freed.
    for (int i = 0; i < kept / 2; ++i)
        ASSERT_TRUE (history.redo());
    const auto held = history.storedBytes();
    fill (1000);
    // The new edit frees the steps that could have been redone; with half the kept steps ahead of
    // the cursor, storage must fall below three quarters of what it held.
    EXPECT_LT (history.storedBytes(), held * 3 / 4);
    EXPECT_FALSE (history.canRedo());
}

/*
 * Turns the picture panel buttons and the load chooser into recorded edits of the plugin's
 * pictures. runImageOperation finds the panel that owns the clicked button and turns the modifier
 * keys into a gesture. It runs the matching plugin operation through the picture history's
 * recordWholeEdit under a name chosen from the action and gesture, then repaints that panel. Blur
 * takes the same record-then-repaint path. Loading uses an asynchronous chooser whose callback
 * stores the folder and hands the file to loadPictureFrom, which records the load and passes its
 * Result to tellFileProblem.
 */
#include "TarnavelEditor.h"

#include "EditorSettings.h"
#include "plugin/TarnavelPlugin.h"

using namespace juce;

namespace
{
const String loadTitle { "Load image/wave..." };

// Any other extension, wav or not, goes to the wave loader in loadPictureFrom; a .jpeg name, for
// example, is not treated as an image here.
bool isImageFile (const File& file)
{
    return file.hasFileExtension ("png") || file.hasFileExtension ("jpg") || file.hasFileExtension ("gif");
}

// The enumerator order matters: runImageOperation indexes mirrorNames with (int) gesture, so
// plain, shift, alt and popup must stay in the order Flip, Mirror, Swap Halves, Double.
enum class Gesture
{
    plain,
    shift,
    alt,
    popup
};

// Right button or Ctrl first, then Alt, then Shift.
Gesture gestureOf (ModifierKeys mods)
{
    if (mods.testFlags (ModifierKeys::rightButtonModifier) || mods.testFlags (ModifierKeys::ctrlModifier))
        return Gesture::popup;
    // Alt with Shift held counts as alt, and Ctrl with anything counts as popup.
    if (mods.isAltDown())
        return Gesture::alt;
    if (mods.isShiftDown())
        return Gesture::shift;
    return Gesture::plain;
}
} // namespace

void TarnavelEditor::runImageOperation (const Component& button, ModifierKeys mods)
{
    using Action = PicturePanel::Action;

    // The first panel whose actionOf gives one of the four picture operations handles the click
    // and returns; a panel that gives any other action is skipped.
    for (auto& panel : pictures)
    {
        const auto action = panel.actionOf (&button);
        const int picture = panel.picture;
        if (action != Action::invert && action != Action::verticalMirror && action != Action::horizontalMirror
            && action != Action::rotate)
            continue;

        // The operations publish their results themselves, holding the callback lock only for the final copy.
        const auto gesture = gestureOf (mods);
        const char* const mirrorNames[] { "Flip", "Mirror", "Swap Halves", "Double" };
        // Example: Shift on the horizontal mirror button gives gesture shift, mirrorNames[1], so
        // the edit is named "Mirror" and runs mirrorPictureLeftHalf.
        const String name = action == Action::rotate ? "Rotate"
                          : action == Action::invert ? (gesture == Gesture::popup ? "Invert Brightness" : "Invert")
                                                     : mirrorNames[(int) gesture];
        // The lambda captures action, gesture and picture by reference, and recordWholeEdit
        // records the edit under the chosen name.
        plugin.getPictureHistory().recordWholeEdit (picture, name,
                                                    [&]
                                                    {
            // Rotate passes true for every gesture except popup.
            if (action == Action::rotate)
                plugin.rotatePicture (picture, gesture != Gesture::popup);
            else if (action == Action::invert)
                gesture == Gesture::popup ? plugin.invertPictureBrightness (picture)
                                          : plugin.invertPictureColours (picture);
            else if (action == Action::verticalMirror)
            {
                // Vertical mirror variants work on the top half or the vertical halves; the
                // horizontal ones below use the left half.
                switch (gesture)
                {
                    case Gesture::plain: plugin.flipPicture (picture, true); break;
                    case Gesture::shift: plugin.mirrorPictureTopHalf (picture); break;
                    case Gesture::alt: plugin.swapPictureHalvesVertically (picture); break;
                    case Gesture::popup: plugin.doublePictureVertically (picture); break;
                }
            }
            else
            {
                switch (gesture)
                {
                    case Gesture::plain: plugin.flipPicture (picture, false); break;
                    case Gesture::shift: plugin.mirrorPictureLeftHalf (picture); break;
                    case Gesture::alt: plugin.swapPictureHalvesHorizontally (picture); break;
                    case Gesture::popup: plugin.doublePictureHorizontally (picture); break;
                }
            }
        });
        // Only the matched panel is repainted, and the return stops any later panel from handling
        // the same button.
        panel.view.repaint();
        return;
    }
}

// Indexes pictures directly, so picture must be a valid panel index.
void TarnavelEditor::blurPictureOf (int picture)
{
    plugin.getPictureHistory().recordWholeEdit (picture, "Blur", [&] { plugin.blurPicture (picture); });
    pictures[picture].view.repaint();
}

// Plug-ins must not run modal loops, so the choosers run asynchronously and act in their callbacks.
void TarnavelEditor::chooseFileToLoad (int picture)
{
    // The chooser is kept in the fileChooser member so it outlives this call while it runs
    // asynchronously. Making a new one replaces any earlier chooser.
    fileChooser = std::make_unique<FileChooser> (loadTitle, editor_settings::chooserFolder(),
                                                 "*.jpg;*.png;*.gif;*.wav");
    fileChooser->launchAsync (FileBrowserComponent::openMode | FileBrowserComponent::canSelectFiles,
                              [this, picture] (const FileChooser& chooser)
                              {
        const auto file = chooser.getResult();
        // A cancelled chooser gives an empty File: no folder is stored and nothing is loaded.
        if (file == File())
            return;
        editor_settings::writeChooserFolder (file.getParentDirectory());
        loadPictureFrom (picture, file, loadTitle);
    });
}

void TarnavelEditor::loadPictureFrom (int picture, const File& file, const String& action)
{
    // Starts as ok and is overwritten by whichever loader runs inside the recorded edit;
    // tellFileProblem gets the final value.
    auto result = Result::ok();
    plugin.getPictureHistory().recordWholeEdit (picture, "Load",
                                                [&] {
        result = isImageFile (file) ? plugin.loadPictureFile (picture, file) : plugin.loadWaveFile (picture, file);
    });
    tellFileProblem (action, file, result);
}

#include "TarnavelEditor.h"

#include "plugin/TarnavelPlugin.h"

using namespace juce;

namespace
{
bool isImageFile (const File& file)
{
    return file.hasFileExtension ("png") || file.hasFileExtension ("jpg") || file.hasFileExtension ("gif");
}

enum class Gesture { plain, shift, alt, popup };

// Right button or Ctrl first, then Alt, then Shift.
Gesture gestureOf (ModifierKeys mods)
{
    if (mods.testFlags (ModifierKeys::rightButtonModifier) || mods.testFlags (ModifierKeys::ctrlModifier))
        return Gesture::popup;
    if (mods.isAltDown())
        return Gesture::alt;
    if (mods.isShiftDown())
        return Gesture::shift;
    return Gesture::plain;
}
} // namespace

void TarnavelEditor::runImageOperation (const Component& button, ModifierKeys mods)
{
    const auto is = [&button] (const std::unique_ptr<TextButton>& b) { return &button == b.get(); };

    int picture = -1;
    if (is (invert1Button) || is (vMirror1Button) || is (hMirror1Button) || is (rotate1Button))
        picture = 0;
    else if (is (invert2Button) || is (vMirror2Button) || is (hMirror2Button) || is (rotate2Button))
        picture = 1;
    else
        return;

    // The operations publish their results themselves, holding the callback lock only for the final copy.
    const auto gesture = gestureOf (mods);
    const auto rotates = is (rotate1Button) || is (rotate2Button), inverts = is (invert1Button) || is (invert2Button);
    const char* const mirrorNames[] { "Flip", "Mirror", "Swap Halves", "Double" };
    const String name = rotates ? "Rotate"
                      : inverts ? (gesture == Gesture::popup ? "Invert Brightness" : "Invert")
                                : mirrorNames[(int) gesture];
    plugin.getPictureHistory().recordWholeEdit (picture, name, [&]
    {
        if (rotates)
            plugin.rotatePicture (picture, gesture != Gesture::popup);
        else if (inverts)
            gesture == Gesture::popup ? plugin.invertPictureBrightness (picture) : plugin.invertPictureColours (picture);
        else if (is (vMirror1Button) || is (vMirror2Button))
        {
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
    (picture == 0 ? picture1View : picture2View)->repaint();
}

void TarnavelEditor::blurPictureOf (int picture)
{
    plugin.getPictureHistory().recordWholeEdit (picture, "Blur", [&] { plugin.blurPicture (picture); });
    (picture == 0 ? picture1View : picture2View)->repaint();
}

// Plug-ins must not run modal loops, so the choosers run asynchronously and act in their callbacks.
void TarnavelEditor::chooseFileToLoad (int picture)
{
    fileChooser = std::make_unique<FileChooser> ("Load image/wave...", File (plugin.getPicturesFolder()),
                                                 "*.jpg;*.png;*.gif;*.wav");
    fileChooser->launchAsync (FileBrowserComponent::openMode | FileBrowserComponent::canSelectFiles,
                              [this, picture] (const FileChooser& chooser)
                              {
                                  const auto file = chooser.getResult();
                                  if (file == File())
                                      return;

                                  plugin.getPictureHistory().recordWholeEdit (picture, "Load", [&]
                                  {
                                      if (isImageFile (file))
                                          plugin.loadPictureFile (picture, file);
                                      else
                                          plugin.loadWaveFile (picture, file);
                                  });
                              });
}

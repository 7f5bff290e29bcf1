#pragma once

#include "BrushBar.h"
#include "CursorComponent.h"
#include "EnvelopeStrip.h"
#include "ParameterBinding.h"
#include "PicturePanel.h"
#include "ZorvButton.h"
#include "ZorvImageComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <vector>

class TarnavelPlugin;

// The plug-in window, 600 x 380: the two pictures to paint on, the synthesis controls and the brush bar.
// It has no timer: every change message of the processor reloads all controls, views and markers.
class TarnavelEditor : public juce::AudioProcessorEditor,
                       public juce::ChangeListener,
                       public juce::FileDragAndDropTarget,
                       public juce::Slider::Listener,
                       public juce::Button::Listener
{
public:
    explicit TarnavelEditor (TarnavelPlugin& owner);
    ~TarnavelEditor() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The host's scale factor (VST3 content scale, LV2 ui:scaleFactor), applied together with the zoom.
    void setScaleFactor (float newScale) override;
    // The zoom the user chose, one of the steps 1 to 3 (100 % to 300 %): applied and saved for the user.
    void setZoom (double newZoom);
    double getZoom() const noexcept { return zoom; }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    // Reloads every control, both picture views and their markers from the processor; writes no parameter.
    void refreshFromProcessor();
    // Renders the current brush at its real size into the middle of the brush cursor's image.
    void updateBrushCursor();
    // Saves a picture under the name a save chooser returned, with the extension made "wav" or "png";
    // asks first when that changed the name to one of an existing file.
    void saveChosenFile (int picture, bool asWave, const juce::File& chosen);

    // The backdrop's right-click menu: undo and redo with the edit's name, and the zoom steps.
    juce::PopupMenu createBackdropMenu();
    void backdropMenuItemChosen (int item);

    //==========================================================================
    // The children: the panels own theirs, the editor the knobs between them, the logo and the brush cursor.
    // They are added in one fixed order, their z-order (createControls).
    juce::Slider oscMixSlider, osc1PitchSlider, osc2PitchSlider, osc3PitchSlider, volumeSlider, glideSlider,
        pbRangeSlider, cutoffSlider, resonanceSlider, osc3MixSlider, osc3WaveformSlider, osc1LevelSlider, stereoSlider;
    juce::TextButton midi3Button;
    ZorvButton logoButton;
    PicturePanel pictures[2];
    EnvelopeStrip envelopes[3];
    BrushBar brushBar;
    CursorComponent brushCursor;

private:
    TarnavelPlugin& plugin;
    juce::TooltipWindow tooltipWindow;

    // Every slider and MIDI button that edits a parameter, gathered from the panels and the editor's own knobs.
    std::vector<SliderBinding> sliderBindings;
    std::vector<ToggleBinding> toggleBindings;

    // Backdrop shapes, rebuilt by every resized and only filled or stroked by paint.
    juce::Path titlePath, leftWirePath, shapeCaptionPath, sizeCaptionPath, opacityCaptionPath, rightWirePath;

    void createControls();

    // Which picture a component edits: 0 or 1 for the views, -1 for anything else.
    int pictureOf (const juce::Component* component) const;
    // Draws one dab (unless told not to), records the stroke point and rebuilds the picture's tables.
    void paintDab (ZorvImageComponent& view, float x, float y, bool drawDab);
    void handlePicturePress (const juce::MouseEvent& e, bool isDrag);
    void setMarkerAt (int picture, int index, bool isEnd);
    void runImageOperation (const juce::Component& button, juce::ModifierKeys mods);
    void blurPictureOf (int picture);
    void chooseFileToLoad (int picture);
    void chooseFileToSave (int picture, bool asWave);

    void savePictureTo (int picture, bool asWave, const juce::File& file);
    // Loads an image or wave file into a picture as one undoable edit; a failure is told.
    void loadPictureFrom (int picture, const juce::File& file, const juce::String& action);
    // Tells the user, without waiting for an answer, that a file they asked for could not be loaded or saved:
    // the action's title, the file's name and the problem. A newer notice replaces an open one.
    void tellFileProblem (const juce::String& action, const juce::File& file, const juce::Result& problem);
    void showBackdropMenu();
    void takeKeyboardFocus();

    static constexpr int designWidth = 600, designHeight = 380;
    double zoom = startingZoom();
    float hostScale = 1.0f;
    static double startingZoom();
    void applyZoom();

    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<juce::AlertWindow> replaceQuestion;
    std::unique_ptr<juce::AlertWindow> fileProblemNotice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnavelEditor)
};

#pragma once

#include "CursorComponent.h"
#include "ZorvButton.h"
#include "ZorvImageComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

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
    // Brush state of this window: not saved, fresh with every editor.
    float brushRadius = 6.0f;
    int brushShape = 0; // 0 circle, 1 square, 3 vertical line, 4 horizontal line
    float softBrush = 0.0f;

    // The child components in creation order, which is also their z-order and the order of deletion.
    std::unique_ptr<juce::Slider> oscMixSlider, osc1PitchSlider, osc2PitchSlider, env1AttackSlider, env1DecaySlider,
        env1SustainSlider, env1ReleaseSlider, volumeSlider;
    std::unique_ptr<ZorvButton> logoButton;
    std::unique_ptr<juce::TextButton> load1Button, load2Button, savePng1Button, savePng2Button, saveWav1Button,
        saveWav2Button;
    std::unique_ptr<ZorvImageComponent> picture1View, picture2View;
    std::unique_ptr<juce::TextButton> blur1Button, blur2Button, midi1Button, midi2Button;
    std::unique_ptr<juce::Slider> glideSlider, env2AttackSlider, env2DecaySlider, env2SustainSlider, env2ReleaseSlider,
        pbRangeSlider, brushRadiusSlider;
    std::unique_ptr<juce::TextButton> circleBrushButton, squareBrushButton;
    std::unique_ptr<juce::Slider> cutoffSlider, resonanceSlider, feedback2Slider;
    std::unique_ptr<juce::TextButton> hLineBrushButton, vLineBrushButton, softBrushButton;
    std::unique_ptr<juce::Slider> brushOpacitySlider;
    std::unique_ptr<juce::ColourSelector> colourSelector;
    std::unique_ptr<juce::TextButton> colourButton;
    std::unique_ptr<juce::Slider> fm1Slider, pm1Slider, am1Slider, and1Slider, or1Slider, xor1Slider, feedback1Slider,
        fm2Slider, pm2Slider, am2Slider, and2Slider, or2Slider, xor2Slider, env3AttackSlider, env3DecaySlider,
        env3SustainSlider, env3ReleaseSlider, osc3PitchSlider;
    std::unique_ptr<juce::TextButton> midi3Button;
    std::unique_ptr<juce::Slider> modDepthSlider, osc3MixSlider, osc3WaveformSlider, osc1LevelSlider, stereoSlider;
    std::unique_ptr<juce::TextButton> invert1Button, invert2Button, vMirror1Button, hMirror1Button, vMirror2Button,
        hMirror2Button, rotate1Button, rotate2Button;
    std::unique_ptr<CursorComponent> brushCursor;

private:
    TarnavelPlugin& plugin;
    juce::TooltipWindow tooltipWindow;

    // Backdrop shapes, rebuilt by every resized and only filled or stroked by paint.
    juce::Path titlePath, leftWirePath, shapeCaptionPath, sizeCaptionPath, opacityCaptionPath, rightWirePath;

    void createControls();
    void deleteControls();

    // Which picture a component edits: 0 or 1 for the views, -1 for anything else.
    int pictureOf (const juce::Component* component) const;
    // Draws one dab (unless told not to), records the stroke point and rebuilds the picture's tables.
    void paintDab (ZorvImageComponent& view, float x, float y, bool drawDab);
    void handlePicturePress (const juce::MouseEvent& e, bool isDrag);
    void setMarkerAt (int picture, int index, bool isEnd);
    void showBrushShape();
    void runImageOperation (const juce::Component& button, juce::ModifierKeys mods);
    void blurPictureOf (int picture);
    void chooseFileToLoad (int picture);
    void chooseFileToSave (int picture, bool asWave);

    void savePictureTo (int picture, bool asWave, const juce::File& file);
    void showBackdropMenu();

    static constexpr int designWidth = 600, designHeight = 380;
    double zoom = startingZoom();
    float hostScale = 1.0f;
    static double startingZoom();
    void applyZoom();

    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<juce::AlertWindow> replaceQuestion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnavelEditor)
};

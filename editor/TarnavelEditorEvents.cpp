/*
 * Turns the editor's slider and button events into parameter writes or brush settings. On each
 * broadcast from the plugin it copies the parameters, pictures and play windows back into the
 * controls. The sliderBindings table links each slider to its parameter and converts through the
 * parameter's display scale in both directions. A refresh reads part of its data inside the
 * plugin's callback lock, then updates every control outside it without notifications, so nothing
 * loops back into sliderValueChanged.
 */
#include "TarnavelEditor.h"

#include "plugin/TarnavelPlugin.h"

using namespace juce;
using namespace tarnavel;

namespace
{
struct SliderBinding
{
    // A pointer to the editor's unique_ptr member, dereferenced with ->* and get() when a slider
    // is matched or refreshed.
    std::unique_ptr<Slider> TarnavelEditor::*slider;
    int parameter;
    int linked; // also written while Shift is held; -1 for none
};

// Every slider that edits a parameter; each shows its parameter's value times the parameter's display scale.
const SliderBinding sliderBindings[] {
    { &TarnavelEditor::oscMixSlider, ModOscMix, -1 },
    { &TarnavelEditor::osc1PitchSlider, Osc1Octave, Osc2Octave },
    { &TarnavelEditor::osc2PitchSlider, Osc2Octave, Osc1Octave },
    { &TarnavelEditor::osc3PitchSlider, Osc3Octave, -1 },
    { &TarnavelEditor::env1AttackSlider, Osc1Attack, -1 },
    { &TarnavelEditor::env1DecaySlider, Osc1Decay, Osc1Release },
    { &TarnavelEditor::env1SustainSlider, Osc1Sustain, -1 },
    { &TarnavelEditor::env1ReleaseSlider, Osc1Release, Osc1Decay },
    { &TarnavelEditor::env2AttackSlider, Osc2Attack, -1 },
    { &TarnavelEditor::env2DecaySlider, Osc2Decay, Osc2Release },
    { &TarnavelEditor::env2SustainSlider, Osc2Sustain, -1 },
    { &TarnavelEditor::env2ReleaseSlider, Osc2Release, Osc2Decay },
    { &TarnavelEditor::env3AttackSlider, Osc3Attack, -1 },
    { &TarnavelEditor::env3DecaySlider, Osc3Decay, Osc3Release },
    { &TarnavelEditor::env3SustainSlider, Osc3Sustain, -1 },
    { &TarnavelEditor::env3ReleaseSlider, Osc3Release, Osc3Decay },
    { &TarnavelEditor::volumeSlider, Volume, -1 },
    { &TarnavelEditor::glideSlider, Glide, -1 },
    { &TarnavelEditor::pbRangeSlider, PBRange, -1 },
    { &TarnavelEditor::cutoffSlider, Cutoff, -1 },
    { &TarnavelEditor::resonanceSlider, Resonance, -1 },
    { &TarnavelEditor::feedback1Slider, Osc1Feedback, -1 },
    { &TarnavelEditor::feedback2Slider, Osc2Feedback, -1 },
    { &TarnavelEditor::am1Slider, SatAM, -1 },
    { &TarnavelEditor::pm1Slider, HuePM, -1 },
    { &TarnavelEditor::fm1Slider, LumFM, -1 },
    { &TarnavelEditor::and1Slider, LumBitwiseAND, -1 },
    { &TarnavelEditor::or1Slider, SatBitwiseOR, -1 },
    { &TarnavelEditor::xor1Slider, HueBitwiseXOR, -1 },
    { &TarnavelEditor::am2Slider, ModAM, -1 },
    { &TarnavelEditor::pm2Slider, ModPM, -1 },
    { &TarnavelEditor::fm2Slider, ModFM, -1 },
    { &TarnavelEditor::and2Slider, ModBitwiseAND, -1 },
    { &TarnavelEditor::or2Slider, ModBitwiseOR, -1 },
    { &TarnavelEditor::xor2Slider, ModBitwiseXOR, -1 },
    { &TarnavelEditor::modDepthSlider, ModToOsc3, -1 },
    { &TarnavelEditor::osc3MixSlider, Osc3ModMix, -1 },
    { &TarnavelEditor::osc3WaveformSlider, Osc3Waveform, -1 },
    { &TarnavelEditor::osc1LevelSlider, Osc1ModLevel, -1 },
    { &TarnavelEditor::stereoSlider, Stereo, -1 },
};

// The first 23 bindings are the ones a refresh reads under the callback lock.
constexpr size_t lockedRefreshCount = 23;

// Maps a stored parameter value to what its slider shows; sliderValueChanged divides by the same
// scale. With a display scale of 12, a value of 0.5 shows as 6, and 6 writes back 0.5.
double sliderValueOf (const SliderBinding& binding, float parameterValue)
{
    return (double) parameterValue * (double) parameterTable[(size_t) binding.parameter].displayScale;
}
} // namespace

// Brush sliders are tested first because they set editor state, not parameters. Any other slider
// is looked up in the table, and one not listed there changes nothing.
void TarnavelEditor::sliderValueChanged (Slider* slider)
{
    if (slider == brushRadiusSlider.get())
    {
        brushRadius = (float) slider->getValue();
        updateBrushCursor();
        return;
    }

    if (slider == brushOpacitySlider.get())
    {
        updateBrushCursor();
        return;
    }

    for (const auto& binding : sliderBindings)
    {
        if ((this->*binding.slider).get() != slider)
            continue;

        const float value = (float) (slider->getValue() / (double) parameterTable[(size_t) binding.parameter].displayScale);
        plugin.setParameterNotifyingHost (binding.parameter, value);
        // Shift is read when the change arrives, and the linked parameter gets the same value:
        // dragging Osc 1 Pitch with Shift held writes one value to both Osc1Octave and Osc2Octave.
        if (binding.linked >= 0 && ModifierKeys::getCurrentModifiers().isShiftDown())
            plugin.setParameterNotifyingHost (binding.linked, value);
        // Each slider appears in the table once, so the search stops at its first match.
        return;
    }
}

void TarnavelEditor::buttonClicked (Button* button)
{
    // Flips a toggle without a notification and returns its new state, so the parameter below
    // receives the state the button now shows.
    const auto flip = [] (Button& b)
    {
        b.setToggleState (! b.getToggleState(), dontSendNotification);
        return b.getToggleState();
    };

    // In each pair, the first button maps to picture 0 and the second to picture 1.
    if (button == load1Button.get() || button == load2Button.get())
        chooseFileToLoad (button == load1Button.get() ? 0 : 1);
    else if (button == savePng1Button.get() || button == savePng2Button.get())
        chooseFileToSave (button == savePng1Button.get() ? 0 : 1, false);
    else if (button == saveWav1Button.get() || button == saveWav2Button.get())
        chooseFileToSave (button == saveWav1Button.get() ? 0 : 1, true);
    else if (button == blur1Button.get() || button == blur2Button.get())
        blurPictureOf (button == blur1Button.get() ? 0 : 1);
    else if (button == midi1Button.get())
        plugin.setParameterNotifyingHost (Osc1Midi, flip (*button) ? 1.0f : 0.0f);
    else if (button == midi2Button.get())
        plugin.setParameterNotifyingHost (Osc2Midi, flip (*button) ? 1.0f : 0.0f);
    else if (button == midi3Button.get())
        plugin.setParameterNotifyingHost (Osc3Midi, flip (*button) ? 1.0f : 0.0f);
    else if (button == softBrushButton.get())
    {
        // Stored as 1.0 or 0.0; the refresh shows the button lit when the value is above zero.
        softBrush = flip (*button) ? 1.0f : 0.0f;
        updateBrushCursor();
    }
    else if (button == circleBrushButton.get() || button == squareBrushButton.get() || button == hLineBrushButton.get()
             || button == vLineBrushButton.get())
    {
        brushShape = button == circleBrushButton.get() ? 0 : button == squareBrushButton.get() ? 1 : button == hLineBrushButton.get() ? 4 : 3;
        // Relights the four shape buttons so only the chosen one shows as on.
        showBrushShape();
        updateBrushCursor();
    }
}

void TarnavelEditor::showBrushShape()
{
    circleBrushButton->setToggleState (brushShape == 0, dontSendNotification);
    squareBrushButton->setToggleState (brushShape == 1, dontSendNotification);
    hLineBrushButton->setToggleState (brushShape == 4, dontSendNotification);
    vLineBrushButton->setToggleState (brushShape == 3, dontSendNotification);
}

void TarnavelEditor::changeListenerCallback (ChangeBroadcaster* source)
{
    if (source == &plugin)
    {
        refreshFromProcessor();
    }
    else if (source == colourSelector.get())
    {
        // The colour button shows the selector's current colour, and the brush cursor is updated
        // along with it.
        colourButton->setColour (TextButton::buttonColourId, colourSelector->getCurrentColour());
        updateBrushCursor();
    }
}

void TarnavelEditor::refreshFromProcessor()
{
    // Sized by lockedRefreshCount, which covers the table's entries up to feedback2Slider; the
    // table has 40, so the locked loop stays inside it.
    float lockedValues[lockedRefreshCount];
    Image pictures[2];
    WindowBounds windows[2];
    {
        // The lock is held only for this block: slider updates and repaints below run after it is
        // released.
        const ScopedLock lock (plugin.getCallbackLock());
        for (size_t i = 0; i < lockedRefreshCount; ++i)
            lockedValues[i] = plugin.getParameter (sliderBindings[i].parameter);
        pictures[0] = plugin.getPicture (0);
        pictures[1] = plugin.getPicture (1);
        // The markers show the windows that play, which follow the start and end parameters.
        windows[0] = plugin.getEngine().window (0);
        windows[1] = plugin.getEngine().window (1);
    }

    for (size_t i = 0; i < std::size (sliderBindings); ++i)
    {
        const auto& binding = sliderBindings[i];
        // The first entries take the values read under the lock; the rest are read now, without
        // it.
        const float value = i < lockedRefreshCount ? lockedValues[i] : plugin.getParameter (binding.parameter);
        (this->*binding.slider)->setValue (sliderValueOf (binding, value), dontSendNotification);
    }

    midi1Button->setToggleState (plugin.getParameter (Osc1Midi) > 0.5f, dontSendNotification);
    midi2Button->setToggleState (plugin.getParameter (Osc2Midi) > 0.5f, dontSendNotification);
    midi3Button->setToggleState (plugin.getParameter (Osc3Midi) > 0.5f, dontSendNotification);
    // Shape and soft brush are the editor's own state, not parameters, and are reshown from it.
    showBrushShape();
    softBrushButton->setToggleState (softBrush > 0.0f, dontSendNotification);

    colourButton->setColour (TextButton::buttonColourId, colourSelector->getCurrentColour());

    for (int k = 0; k < 2; ++k)
    {
        auto& view = k == 0 ? *picture1View : *picture2View;
        // A view is handed a picture only when it differs from the one it shows.
        if (view.getShownPicture() != pictures[k])
            view.setShownPicture (pictures[k]);
    }

    // Markers come from the windows the engine plays, taken under the lock, not from the start and
    // end parameters directly.
    picture1View->startMarker = windows[0].start;
    picture1View->endMarker = windows[0].end;
    picture2View->startMarker = windows[1].start;
    picture2View->endMarker = windows[1].end;

    updateBrushCursor();
    repaint();
}

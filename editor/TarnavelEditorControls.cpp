/*
 * Builds the editor's controls from the ownKnobs table. createControls names and sets up each
 * listed slider and records a binding from it to its parameter in sliderBindings. The envelopes
 * and picture panels then append their own bindings, so the own knobs come first in that list, in
 * table order. The toggle buttons are bound the same way in toggleBindings. Finally every control
 * is added as a visible child from one fixed list whose order is the z-order.
 */
#include "ControlSetup.h"
#include "TarnavelEditor.h"

#include "engine/Parameters.h"

using namespace juce;
using namespace tarnavel;
using control_setup::KnobColours;

namespace
{
// The knobs the editor owns itself: those of the oscillators, the filter and the output.
struct OwnKnob
{
    // A pointer to member, so the table can stay a constant and is resolved against the editor in
    // createControls.
    Slider TarnavelEditor::*slider;
    // Parameter index; it both names the slider and is what the slider's binding writes.
    int parameter;
    // The links here go both ways: Osc 1 Pitch links Osc2Octave and Osc 2 Pitch links Osc1Octave,
    // so Shift moves both from either knob.
    int linked; // also written while Shift is held; -1 for none
    const char* tooltip;
    // Only Osc Mix is a horizontal bar; every other entry uses the rotary style.
    Slider::SliderStyle style;
    KnobColours colours;
    // Passed unchanged to setUpSlider; only PB Range overrides them, with pitchBendScale as its
    // maximum and a step of 1.0.
    double maximum = 1.0, interval = 0.0;
};

// Shorthand for the rotary style that most entries use.
constexpr auto knob = Slider::RotaryVerticalDrag;
// Shorthands for the two colour sets of the rotary knobs.
constexpr auto W = KnobColours::white, Y2 = KnobColours::yellowOnWhite;

// The order of this table is the order of the first bindings in sliderBindings; the z-order is set
// separately at the end of createControls.
const OwnKnob ownKnobs[] {
    { &TarnavelEditor::oscMixSlider, ModOscMix, -1, "Osc Mix", Slider::LinearHorizontal, KnobColours::none },
    { &TarnavelEditor::osc1PitchSlider, Osc1Octave, Osc2Octave, "Osc 1 Pitch", knob, W },
    { &TarnavelEditor::osc2PitchSlider, Osc2Octave, Osc1Octave, "Osc 2 Pitch", knob, W },
    { &TarnavelEditor::osc3PitchSlider, Osc3Octave, -1, "Osc 3 Pitch", knob, W },
    { &TarnavelEditor::volumeSlider, Volume, -1, "Volume", knob, W },
    { &TarnavelEditor::glideSlider, Glide, -1, "Glide", knob, W },
    { &TarnavelEditor::pbRangeSlider, PBRange, -1, "PB Range", knob, W, pitchBendScale, 1.0 },
    { &TarnavelEditor::cutoffSlider, Cutoff, -1, "Cutoff", knob, W },
    { &TarnavelEditor::resonanceSlider, Resonance, -1, "Resonance", knob, W },
    { &TarnavelEditor::osc3MixSlider, Osc3ModMix, -1, "Osc 3 Mix", knob, Y2 },
    { &TarnavelEditor::osc3WaveformSlider, Osc3Waveform, -1, "Osc 3 Waveform", knob, Y2 },
    { &TarnavelEditor::osc1LevelSlider, Osc1ModLevel, -1, "Osc 1 Level", knob, W },
    { &TarnavelEditor::stereoSlider, Stereo, -1, "Stereo", knob, Y2 },
};
} // namespace

// Appends to sliderBindings rather than replacing it, so a second call would list each own knob
// twice; toggleBindings, by contrast, is assigned outright.
void TarnavelEditor::createControls()
{
    for (const auto& own : ownKnobs)
    {
        // Resolves the table's member pointer to this editor's slider.
        auto& slider = this->*own.slider;
        // The slider's name comes from the parameter's display name, not from the tooltip text.
        slider.setName (parameter_display::controlName (own.parameter));
        // The editor itself is handed to the setup along with the entry's style, colours and
        // range.
        control_setup::setUpSlider (slider, own.tooltip, own.style, own.colours, *this, own.maximum, own.interval);
        // Records the link too, so a change can also write the linked parameter while Shift is
        // held.
        sliderBindings.push_back ({ &slider, own.parameter, own.linked });
    }
    // Envelope bindings follow the own knobs, and the picture panels' bindings follow those.
    for (auto& envelope : envelopes)
        envelope.appendBindings (sliderBindings);
    for (const auto& panel : pictures)
        panel.appendBindings (sliderBindings);

    // The third oscillator's MIDI toggle belongs to the editor itself, unlike the two picture
    // ones, so it is named and set up here.
    midi3Button.setName (parameter_display::controlName (Osc3Midi));
    control_setup::setUpButton (midi3Button, "Use MIDI input for pitch", "M", control_setup::Lit::coral);
    // Its clicks come back to the editor as a button listener.
    midi3Button.addListener (this);
    // Three entries: the MIDI toggles of picture 0 and picture 1 from their panels, then this
    // button bound to Osc3Midi.
    toggleBindings = { pictures[0].midiBinding(), pictures[1].midiBinding(), { &midi3Button, Osc3Midi } };

    // Neither of these has a parameter, so each gets a fixed name instead.
    logoButton.setName ("Logo");
    brushCursor.setName ("Brush cursor");

    // The z-order, kept from the window's first design: later entries lie on top, and focus and tab
    // order break ties in it.
    auto& [picture1, picture2] = pictures;
    // These bindings compile only while there are exactly two pictures and three envelopes.
    auto& [envelope1, envelope2, envelope3] = envelopes;
    auto& brush = brushBar;
    // Later entries are added later and so lie above earlier ones; the brush cursor comes last,
    // over every other child listed. The feedback and modulation knobs come from knobFor, which
    // already yields a pointer.
    for (auto* child : std::initializer_list<Component*> { &oscMixSlider,
                                                           &osc1PitchSlider,
                                                           &osc2PitchSlider,
                                                           &envelope1.attack,
                                                           &envelope1.decay,
                                                           &envelope1.sustain,
                                                           &envelope1.release,
                                                           &volumeSlider,
                                                           &logoButton,
                                                           &picture1.load,
                                                           &picture2.load,
                                                           &picture1.savePng,
                                                           &picture2.savePng,
                                                           &picture1.saveWav,
                                                           &picture2.saveWav,
                                                           &picture1.view,
                                                           &picture2.view,
                                                           &picture1.blur,
                                                           &picture2.blur,
                                                           &picture1.midi,
                                                           &picture2.midi,
                                                           &glideSlider,
                                                           &envelope2.attack,
                                                           &envelope2.decay,
                                                           &envelope2.sustain,
                                                           &envelope2.release,
                                                           &pbRangeSlider,
                                                           &brush.radiusSlider,
                                                           &brush.circleButton,
                                                           &brush.squareButton,
                                                           &cutoffSlider,
                                                           &resonanceSlider,
                                                           picture1.knobFor (Osc2Feedback),
                                                           &brush.horizontalLineButton,
                                                           &brush.verticalLineButton,
                                                           &brush.softButton,
                                                           &brush.opacitySlider,
                                                           &brush.colourSelector,
                                                           &brush.colourButton,
                                                           picture1.knobFor (LumFM),
                                                           picture1.knobFor (HuePM),
                                                           picture1.knobFor (SatAM),
                                                           picture1.knobFor (LumBitwiseAND),
                                                           picture1.knobFor (SatBitwiseOR),
                                                           picture1.knobFor (HueBitwiseXOR),
                                                           picture1.knobFor (Osc1Feedback),
                                                           picture2.knobFor (ModFM),
                                                           picture2.knobFor (ModPM),
                                                           picture2.knobFor (ModAM),
                                                           picture2.knobFor (ModBitwiseAND),
                                                           picture2.knobFor (ModBitwiseOR),
                                                           picture2.knobFor (ModBitwiseXOR),
                                                           &envelope3.attack,
                                                           &envelope3.decay,
                                                           &envelope3.sustain,
                                                           &envelope3.release,
                                                           &osc3PitchSlider,
                                                           &midi3Button,
                                                           picture2.knobFor (ModToOsc3),
                                                           &osc3MixSlider,
                                                           &osc3WaveformSlider,
                                                           &osc1LevelSlider,
                                                           &stereoSlider,
                                                           &picture1.invert,
                                                           &picture2.invert,
                                                           &picture1.verticalMirror,
                                                           &picture1.horizontalMirror,
                                                           &picture2.verticalMirror,
                                                           &picture2.horizontalMirror,
                                                           &picture1.rotate,
                                                           &picture2.rotate,
                                                           &brushCursor })
        addAndMakeVisible (child);
}

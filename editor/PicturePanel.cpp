/*
 * Builds the controls of one picture: its view, the buttons along its top edge, its MIDI button
 * and its column of modulation knobs. The editor adds these controls as its own children. It then
 * calls actionOf to route clicks, knobFor and appendBindings to link the knobs to parameters, and
 * layOut to place everything. The fixed tables in this file are indexed by picture number, 0 or 1.
 * Each row of a column table matches, by position, the knob that the constructor creates for it.
 */
#include "PicturePanel.h"

#include "ControlSetup.h"

#include "engine/Parameters.h"

using namespace juce;
using namespace tarnavel;
using control_setup::KnobColours;
using control_setup::Lit;

// Declared outside the anonymous namespace because the header forward-declares it at global scope,
// and the panel keeps a reference to a vector of these.
struct ModulationKnob
{
    int parameter;
    const char* tooltip;
    Rectangle<int> bounds;
};

namespace
{
// The column beside picture 1: how its colours modulate oscillator 2, and both feedbacks.
const std::vector<ModulationKnob> picture1Column {
    { LumFM, "FM", { 268, 70, 25, 24 } },
    { HuePM, "PM", { 268, 91, 25, 24 } },
    { SatAM, "AM", { 268, 112, 25, 24 } },
    { LumBitwiseAND, "Bitwise AND", { 268, 132, 25, 24 } },
    { SatBitwiseOR, "Bitwise OR", { 268, 152, 25, 24 } },
    { HueBitwiseXOR, "Bitwise XOR", { 268, 172, 25, 24 } },
    { Osc1Feedback, "Feedback1", { 268, 192, 25, 24 } },
    { Osc2Feedback, "Feedback2", { 268, 212, 25, 24 } },
};

// The column beside picture 2: how the blend modulates oscillator 3, and its depth.
const std::vector<ModulationKnob> picture2Column {
    { ModFM, "FM", { 564, 69, 25, 24 } },
    { ModPM, "PM", { 564, 90, 25, 24 } },
    { ModAM, "AM", { 564, 111, 25, 24 } },
    { ModBitwiseAND, "Bitwise AND", { 564, 131, 25, 24 } },
    { ModBitwiseOR, "Bitwise OR", { 564, 151, 25, 24 } },
    { ModBitwiseXOR, "Bitwise XOR", { 564, 171, 25, 24 } },
    { ModToOsc3, "Mod Depth", { 564, 201, 25, 24 } },
};

// The fixed bounds of every panel control, one set for each picture, in the editor's own
// coordinates.
struct Placement
{
    Rectangle<int> view, load, savePng, saveWav, verticalMirror, horizontalMirror, rotate, blur, invert, midi;
};

const Placement placements[2] {
    { { 10, 16, 256, 256 },
      { 10, 1, 31, 15 },
      { 42, 1, 48, 15 },
      { 91, 1, 48, 15 },
      { 148, 1, 15, 15 },
      { 164, 1, 15, 15 },
      { 180, 1, 15, 15 },
      { 204, 1, 31, 15 },
      { 236, 1, 31, 15 },
      { 179, 333, 16, 15 } },
    { { 294, 16, 256, 256 },
      { 292, 1, 31, 15 },
      { 324, 1, 48, 15 },
      { 373, 1, 48, 15 },
      { 430, 1, 15, 15 },
      { 446, 1, 15, 15 },
      { 462, 1, 15, 15 },
      { 487, 1, 31, 15 },
      { 519, 1, 31, 15 },
      { 365, 333, 16, 15 } },
};

// The MIDI toggle's parameter, indexed by picture number.
const int midiParameters[2] { Osc1Midi, Osc2Midi };

// Example: named ("Load", 0) gives "Load picture 1".
String named (const char* what, int picture) { return String (what) + " picture " + String (picture + 1); }
} // namespace

// The initialisers use picture, which works only because picture is declared before the buttons
// and the column in the header. Reordering those members would read picture before it is set.
PicturePanel::PicturePanel (int pictureIndex, Slider::Listener& sliders, Button::Listener& buttons)
    : picture (pictureIndex),
      load (named ("Load", picture)),
      savePng (named ("Save", picture) + " as png"),
      saveWav (named ("Save", picture) + " as wav"),
      blur (named ("Blur", picture)),
      midi (parameter_display::controlName (midiParameters[picture])),
      invert (named ("Invert", picture)),
      verticalMirror (named ("Mirror", picture) + " vertically"),
      horizontalMirror (named ("Mirror", picture) + " horizontally"),
      rotate (named ("Rotate", picture)),
      column (picture == 0 ? picture1Column : picture2Column)
{
    view.setName ("Picture " + String (picture + 1));

    const String bar = String::charToString (0x7c);
    control_setup::setUpButton (load, "", "Load", Lit::never);
    control_setup::setUpButton (savePng, "", "Save png", Lit::never);
    control_setup::setUpButton (saveWav, "", "Save wav", Lit::never);
    // Only picture 1's blur button has ever had a tooltip.
    control_setup::setUpButton (blur, picture == 0 ? "Blur" : "", "Blur", Lit::never);
    control_setup::setUpButton (midi, "Use MIDI input for pitch", "M", Lit::coral);
    control_setup::setUpButton (invert, "Invert colors (right click for brightness invert)", "Invert", Lit::never);
    control_setup::setUpButton (verticalMirror, "Vertical mirror (right click for double)", "=", Lit::never);
    control_setup::setUpButton (horizontalMirror, "Horizontal mirror (right click for double)", bar + bar, Lit::never);
    control_setup::setUpButton (rotate, "Rotate (right click for counterclockwise)", "R", Lit::never);

    // Only these five buttons report clicks. The four operation buttons act through the editor's
    // mouse listener, so they can read the modifiers on release.
    for (auto* button : { &load, &savePng, &saveWav, &blur, &midi })
        button->addListener (&buttons);

    // The knobs are created in column order, so knobs[i] edits column[i].parameter. knobFor,
    // appendBindings and layOut all depend on that pairing.
    for (const auto& entry : column)
    {
        knobs.push_back (std::make_unique<Slider> (parameter_display::controlName (entry.parameter)));
        control_setup::setUpKnob (*knobs.back(), entry.tooltip, KnobColours::yellow, sliders);
    }
}

// The MIDI button is left out on purpose: it works through its toggle binding, so for it this
// returns none, as it does for any foreign component.
PicturePanel::Action PicturePanel::actionOf (const Component* component) const
{
    const std::pair<const Component*, Action> actions[] {
        { &load, Action::load },
        { &savePng, Action::savePng },
        { &saveWav, Action::saveWav },
        { &blur, Action::blur },
        { &invert, Action::invert },
        { &verticalMirror, Action::verticalMirror },
        { &horizontalMirror, Action::horizontalMirror },
        { &rotate, Action::rotate },
    };
    for (const auto& [button, action] : actions)
        if (component == button)
            return action;
    return Action::none;
}

// A linear search of the column. The first match wins, and null means this panel has no knob for
// the parameter.
Slider* PicturePanel::knobFor (int parameter) const
{
    for (size_t i = 0; i < column.size(); ++i)
        if (column[i].parameter == parameter)
            return knobs[i].get();
    return nullptr;
}

void PicturePanel::appendBindings (std::vector<SliderBinding>& bindings) const
{
    for (size_t i = 0; i < column.size(); ++i)
        bindings.push_back ({ knobs[i].get(), column[i].parameter });
}

// The parameter comes from the same table that the constructor used to name the button.
ToggleBinding PicturePanel::midiBinding() { return { &midi, midiParameters[picture] }; }

// The bounds are fixed design positions and are the same on every call, so any scaling has to come
// from the owner.
void PicturePanel::layOut()
{
    const auto& place = placements[picture];
    view.setBounds (place.view);
    load.setBounds (place.load);
    savePng.setBounds (place.savePng);
    saveWav.setBounds (place.saveWav);
    verticalMirror.setBounds (place.verticalMirror);
    horizontalMirror.setBounds (place.horizontalMirror);
    rotate.setBounds (place.rotate);
    blur.setBounds (place.blur);
    invert.setBounds (place.invert);
    midi.setBounds (place.midi);

    for (size_t i = 0; i < column.size(); ++i)
        knobs[i]->setBounds (column[i].bounds);
}

#pragma once

#include "ParameterBinding.h"
#include "ZorvImageComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

struct ModulationKnob;

// Everything that belongs to one picture: its view, the file and operation buttons along its top edge, the
// MIDI button under its pitch knob and its column of modulation knobs.
//
// A plain owner, not a Component: its controls are children of the editor itself. A container would change
// what the window does: the panels' controls interleave in the window's z-order (and focus order), the
// backdrop between them would stop being the editor's own for clicks and wheel turns, and a file dropped on a
// picture is found with the editor's getComponentAt.
class PicturePanel
{
public:
    // picture: 0 or 1. The listener is the editor, which dispatches to the panel.
    PicturePanel (int picture, juce::Slider::Listener& sliders, juce::Button::Listener& buttons);

    enum class Action
    {
        none,
        load,
        savePng,
        saveWav,
        blur,
        invert,
        verticalMirror,
        horizontalMirror,
        rotate
    };

    // What pressing the component does, or none when it is not one of this panel's buttons.
    Action actionOf (const juce::Component* component) const;

    // The buttons that act on mouse release with its modifiers (the editor listens to their mouse events).
    std::array<juce::TextButton*, 4> operationButtons()
    {
        return { &invert, &verticalMirror, &horizontalMirror, &rotate };
    }

    // The modulation knob that edits the parameter; null when the panel has none for it.
    juce::Slider* knobFor (int parameter) const;

    void appendBindings (std::vector<SliderBinding>& bindings) const;
    ToggleBinding midiBinding();

    void layOut();

    const int picture;
    ZorvImageComponent view;
    juce::TextButton load, savePng, saveWav, blur, midi, invert, verticalMirror, horizontalMirror, rotate;

private:
    const std::vector<ModulationKnob>& column;
    std::vector<std::unique_ptr<juce::Slider>> knobs; // the column's knobs, top to bottom

    JUCE_DECLARE_NON_COPYABLE (PicturePanel)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How the editor's controls meet the host parameters: which control edits which parameter, and how a
// parameter's value is shown. Every parameter fact the editor needs is read through here.

// A slider that shows and writes one parameter.
struct SliderBinding
{
    juce::Slider* slider;
    int parameter;
    int linked = -1; // also written while Shift is held; -1 for none
};

// A button that is lit while its parameter is above one half, and writes 1 or 0 when clicked.
struct ToggleBinding
{
    juce::Button* button;
    int parameter;
};

namespace parameter_display
{
// The name of the control that edits the parameter: its host name, or its own name where hosts see none.
juce::String controlName (int parameter);

// A control shows the host value times this: 24 semitones for the pitch-bend range, 65535 samples for the
// window markers, 1 for everything else.
double scale (int parameter);

double shownValue (int parameter, float hostValue);
float hostValue (int parameter, double shownValue);
// A marker's sample index as the value of its start or end parameter, in float as the window rule reads it.
float markerHostValue (int parameter, int sampleIndex);
} // namespace parameter_display

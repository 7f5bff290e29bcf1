#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The settings every knob, bar and text button of the editor shares. The controls are set up here but
// added to the editor by the editor itself, in the one order that is their z-order.
namespace control_setup
{
// Thumb and ring colours of a knob: none, white thumb, or yellow thumb on a faint or a white ring.
enum class KnobColours
{
    none,
    white,
    yellow,
    yellowOnWhite
};

// Range 0..maximum, no text box (its text drawn transparent), the colours, the editor as listener.
void setUpSlider (juce::Slider& slider, const char* tooltip, juce::Slider::SliderStyle style, KnobColours colours,
                  juce::Slider::Listener& listener, double maximum = 1.0, double interval = 0.0);

inline void setUpKnob (juce::Slider& slider, const char* tooltip, KnobColours colours, juce::Slider::Listener& listener)
{
    setUpSlider (slider, tooltip, juce::Slider::RotaryVerticalDrag, colours, listener);
}

// Coral buttons show their toggle state; the editor sets it, they never toggle by themselves.
enum class Lit
{
    never,
    coral
};

// The button's text is always set: a renamed button would otherwise show its new name.
void setUpButton (juce::TextButton& button, const char* tooltip, const juce::String& text, Lit lit);
} // namespace control_setup

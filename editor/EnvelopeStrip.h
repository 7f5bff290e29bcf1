#pragma once

#include "ParameterBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

// The attack, decay, sustain and release knobs of one oscillator's envelope. Decay and release are linked:
// with Shift held, either writes both.
//
// A plain owner, not a Component, for the reasons PicturePanel gives.
class EnvelopeStrip
{
public:
    // envelope: 0, 1 or 2, the envelope of oscillator 1, 2 or 3.
    EnvelopeStrip (int envelope, juce::Slider::Listener& listener);

    std::array<juce::Slider*, 4> knobs() { return { &attack, &decay, &sustain, &release }; }

    void appendBindings (std::vector<SliderBinding>& bindings);

    // The four knobs side by side from the top left corner, or two over two.
    void placeInRow (juce::Point<int> topLeft);
    void placeInSquare (juce::Point<int> topLeft);

    juce::Slider attack, decay, sustain, release;

private:
    const int envelope;

    JUCE_DECLARE_NON_COPYABLE (EnvelopeStrip)
};

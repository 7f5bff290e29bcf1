/*
 * Builds and places the four envelope knobs of one oscillator, attack, decay, sustain and release,
 * and tells the editor which parameter each knob edits. The envelopes table below turns the
 * strip's index into its four parameter numbers; the constructor names the knobs from those
 * numbers, and appendBindings pairs each knob with its parameter. Decay and release name each
 * other as the linked parameter. The owner calls placeInRow or placeInSquare to set the knobs'
 * bounds.
 */
#include "EnvelopeStrip.h"

#include "ControlSetup.h"

#include "engine/Parameters.h"

using namespace juce;
using namespace tarnavel;

namespace
{
// The parameter numbers of one envelope, looked up by the strip's index.
struct EnvelopeParameters
{
    int attack, decay, sustain, release;
};

// Indexed by envelope number, so the index must be 0, 1 or 2; any other value reads past the
// array.
const EnvelopeParameters envelopes[3] {
    { Osc1Attack, Osc1Decay, Osc1Sustain, Osc1Release },
    { Osc2Attack, Osc2Decay, Osc2Sustain, Osc2Release },
    { Osc3Attack, Osc3Decay, Osc3Sustain, Osc3Release },
};

// Every knob is a square of this size. A row of four is 96 pixels wide.
constexpr int knobSize = 24;
} // namespace

// The knobs are initialised from the same table row that appendBindings reads later, so each
// knob's name and its binding always name the same parameter.
EnvelopeStrip::EnvelopeStrip (int envelopeIndex, Slider::Listener& listener)
    : attack (parameter_display::controlName (envelopes[envelopeIndex].attack)),
      decay (parameter_display::controlName (envelopes[envelopeIndex].decay)),
      sustain (parameter_display::controlName (envelopes[envelopeIndex].sustain)),
      release (parameter_display::controlName (envelopes[envelopeIndex].release)),
      envelope (envelopeIndex)
{
    const auto white = control_setup::KnobColours::white;
    control_setup::setUpKnob (attack, "Attack", white, listener);
    control_setup::setUpKnob (decay, "Decay", white, listener);
    control_setup::setUpKnob (sustain, "Sustain", white, listener);
    control_setup::setUpKnob (release, "Release", white, listener);
}

void EnvelopeStrip::appendBindings (std::vector<SliderBinding>& bindings)
{
    const auto& p = envelopes[envelope];
    bindings.push_back ({ &attack, p.attack });
    // Decay carries release as its linked parameter, and release carries decay, so either knob
    // moved with Shift held writes both.
    bindings.push_back ({ &decay, p.decay, p.release });
    bindings.push_back ({ &sustain, p.sustain });
    bindings.push_back ({ &release, p.release, p.decay });
}

// Example: from (10, 20) the knobs start at x = 10, 34, 58 and 82, in the order that knobs()
// returns them.
void EnvelopeStrip::placeInRow (Point<int> topLeft)
{
    int x = topLeft.x;
    for (auto* knob : knobs())
    {
        knob->setBounds (x, topLeft.y, knobSize, knobSize);
        x += knobSize;
    }
}

void EnvelopeStrip::placeInSquare (Point<int> topLeft)
{
    // Overlapping by four pixels across and three down, as the knobs of oscillator 3 always have.
    const int across = knobSize - 4, down = knobSize - 3;
    attack.setBounds (topLeft.x, topLeft.y, knobSize, knobSize);
    decay.setBounds (topLeft.x + across, topLeft.y, knobSize, knobSize);
    sustain.setBounds (topLeft.x, topLeft.y + down, knobSize, knobSize);
    release.setBounds (topLeft.x + across, topLeft.y + down, knobSize, knobSize);
}

/*
 * Applies the editor's shared control settings. setUpSlider gives a slider its tooltip, range,
 * style, hidden text box, thumb and ring colours, and listener. setUpButton sets a text button's
 * tooltip and text and, for coral buttons, the colour shown while on.
 */
#include "ControlSetup.h"

using namespace juce;

namespace control_setup
{
void setUpSlider (Slider& slider, const char* tooltip, Slider::SliderStyle style, KnobColours colours,
                  Slider::Listener& listener, double maximum, double interval)
{
    slider.setTooltip (tooltip);
    // An interval of 0 makes the range continuous.
    slider.setRange (0.0, maximum, interval);
    slider.setSliderStyle (style);
    slider.setTextBoxStyle (Slider::NoTextBox, false, 80, 20);
    slider.setColour (Slider::textBoxTextColourId, Colour (0x00000000));

    // none keeps the default thumb; both yellow variants get a yellow thumb.
    if (colours != KnobColours::none)
        slider.setColour (Slider::thumbColourId, colours == KnobColours::white ? Colours::white : Colours::yellow);
    // Only the yellow variants set ring colours; white keeps the default ring.
    if (colours == KnobColours::yellow)
    {
        slider.setColour (Slider::rotarySliderFillColourId, Colour (0x66ffffff));
        slider.setColour (Slider::rotarySliderOutlineColourId, Colour (0x50ffffff));
    }
    else if (colours == KnobColours::yellowOnWhite)
    {
        slider.setColour (Slider::rotarySliderFillColourId, Colours::white);
        slider.setColour (Slider::rotarySliderOutlineColourId, Colour (0x66ffffff));
    }

    slider.addListener (&listener);
}

void setUpButton (TextButton& button, const char* tooltip, const String& text, Lit lit)
{
    button.setTooltip (tooltip);
    button.setButtonText (text);
    // Lit::never leaves the on colour as it is.
    if (lit == Lit::coral)
        button.setColour (TextButton::buttonOnColourId, Colours::coral);
}
} // namespace control_setup

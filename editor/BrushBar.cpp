/*
 * Builds and runs the brush bar. The constructor names and styles its controls and registers the
 * editor's listeners; startFresh then gives the brush its first values. The editor passes clicks
 * and slider moves through takeClick and takeMove, which update radius, shape and soft and report
 * whether the control belongs to the bar. showBrush and showShape copy those fields back into the
 * buttons' lit states. No button toggles on its own click: every toggle state is set here without
 * notification.
 */
#include "BrushBar.h"

#include "ControlSetup.h"

using namespace juce;
using control_setup::KnobColours;
using control_setup::Lit;

// The 4 and 7 are the selector's edge gap and the gap around its colour space.
BrushBar::BrushBar (Slider::Listener& sliders, Button::Listener& buttons)
    : horizontalLineButton ("Horizontal line brush"),
      verticalLineButton ("Vertical line brush"),
      circleButton ("Circle brush"),
      squareButton ("Square brush"),
      softButton ("Soft brush"),
      radiusSlider ("Brush radius"),
      opacitySlider ("Brush opacity"),
      colourSelector (ColourSelector::showColourspace, 4, 7),
      colourButton ("Brush colour swatch")
{
    control_setup::setUpButton (horizontalLineButton, "Horizontal Line Brush", String::charToString (0x2014),
                                Lit::coral);
    control_setup::setUpButton (verticalLineButton, "Vertical Line Brush", String::charToString (0x7c), Lit::coral);
    control_setup::setUpButton (circleButton, "Circle Brush", "O", Lit::coral);
    control_setup::setUpButton (squareButton, "Square Brush", "[]", Lit::coral);
    control_setup::setUpButton (softButton, "Soft Brush", "Soft", Lit::coral);
    control_setup::setUpButton (colourButton, "Brush Color", " ", Lit::coral);
    // All six buttons share the one listener, the swatch included; takeClick returns false for the
    // swatch.
    for (auto* button :
         { &horizontalLineButton, &verticalLineButton, &circleButton, &squareButton, &softButton, &colourButton })
        button->addListener (&buttons);

    // Radius runs over 0..128 in whole steps; opacity keeps the default continuous 0..1 range.
    control_setup::setUpSlider (radiusSlider, "Brush Radius", Slider::LinearBar, KnobColours::white, sliders, 128.0,
                                1.0);
    control_setup::setUpSlider (opacitySlider, "Brush Opacity", Slider::LinearBar, KnobColours::white, sliders);

    colourSelector.setName ("Brush colour");
}

void BrushBar::startFresh (ChangeListener& colourListener)
{
    // The listener comes after the first colour, so that setting it calls nothing.
    colourSelector.setCurrentColour (Colours::black);
    colourSelector.addChangeListener (&colourListener);

    // The radius field and its bar are set together, without notification, so takeMove is not
    // called for this change.
    radius = 6.0f;
    radiusSlider.setValue (6.0, dontSendNotification);
    opacitySlider.setValue (1.0, sendNotificationAsync);
    // Shape and soft are reset but their buttons are not relit here; showBrush does that.
    shape = BrushShape::circle;
    soft = 0.0f;
}

bool BrushBar::takeClick (Button* button)
{
    if (button == &softButton)
    {
        // The toggle is flipped by hand, because coral buttons never toggle themselves.
        softButton.setToggleState (! softButton.getToggleState(), dontSendNotification);
        soft = softButton.getToggleState() ? 1.0f : 0.0f;
        return true;
    }

    // Each shape button is paired with its shape; a click on any of them sets the shape and
    // relights all four.
    const std::pair<Button*, BrushShape> shapes[] { { &circleButton, BrushShape::circle },
                                                    { &squareButton, BrushShape::square },
                                                    { &horizontalLineButton, BrushShape::horizontalLine },
                                                    { &verticalLineButton, BrushShape::verticalLine } };
    for (const auto& [shapeButton, itsShape] : shapes)
    {
        if (button != shapeButton)
            continue;
        shape = itsShape;
        showShape();
        return true;
    }
    // Reached for the swatch and for any button outside the bar.
    return false;
}

bool BrushBar::takeMove (Slider* slider)
{
    // Only the radius is cached; opacity() reads the opacity bar each time it is asked.
    if (slider == &radiusSlider)
        radius = (float) slider->getValue();
    return slider == &radiusSlider || slider == &opacitySlider;
}

void BrushBar::showBrush()
{
    showShape();
    softButton.setToggleState (soft > 0.0f, dontSendNotification);
}

void BrushBar::showShape()
{
    // Each shape has exactly one button, so exactly one of the four is lit.
    circleButton.setToggleState (shape == BrushShape::circle, dontSendNotification);
    squareButton.setToggleState (shape == BrushShape::square, dontSendNotification);
    horizontalLineButton.setToggleState (shape == BrushShape::horizontalLine, dontSendNotification);
    verticalLineButton.setToggleState (shape == BrushShape::verticalLine, dontSendNotification);
}

void BrushBar::showColour() { colourButton.setColour (TextButton::buttonColourId, colourSelector.getCurrentColour()); }

void BrushBar::layOut()
{
    // Fixed editor coordinates: the four shape buttons are 18 px wide and sit 19 px apart in one
    // row at y 359.
    colourSelector.setBounds (393, 319, 166, 60);
    colourButton.setBounds (371, 355, 24, 23);
    horizontalLineButton.setBounds (39, 359, 18, 16);
    verticalLineButton.setBounds (58, 359, 18, 16);
    circleButton.setBounds (77, 359, 18, 16);
    squareButton.setBounds (96, 359, 18, 16);
    softButton.setBounds (115, 359, 28, 16);
    radiusSlider.setBounds (174, 359, 70, 15);
    opacitySlider.setBounds (294, 359, 70, 15);
}

#pragma once

#include "BrushShape.h"

#include <juce_gui_extra/juce_gui_extra.h>

// The bar along the bottom edge and the brush it sets: shape buttons, the soft toggle, radius and opacity
// bars, the colour selector and the swatch that shows its colour. The brush belongs to this window only:
// it is not saved and starts afresh with every editor.
//
// A plain owner, not a Component, for the reasons PicturePanel gives.
class BrushBar
{
public:
    BrushBar (juce::Slider::Listener& sliders, juce::Button::Listener& buttons);

    // Radius 6, circle, hard, opacity 1 (announced asynchronously), black; then the colour listener.
    void startFresh (juce::ChangeListener& colourListener);

    // Takes a click on one of the bar's buttons; false for any other button.
    bool takeClick (juce::Button* button);
    // Takes a move of the radius or opacity bar; false for any other slider.
    bool takeMove (juce::Slider* slider);

    // Lights the chosen shape's button and the soft toggle, and colours the swatch.
    void showBrush();
    void showColour();

    juce::Colour colour() const { return colourSelector.getCurrentColour(); }
    float opacity() const { return (float) opacitySlider.getValue(); }

    void layOut();

    float radius = 6.0f; // in picture pixels; follows the radius bar
    BrushShape shape = BrushShape::circle;
    float soft = 0.0f; // 1 while the soft brush is on

    juce::TextButton horizontalLineButton, verticalLineButton, circleButton, squareButton, softButton;
    juce::Slider radiusSlider, opacitySlider;
    juce::ColourSelector colourSelector;
    juce::TextButton colourButton; // a swatch: clicking it does nothing

private:
    void showShape();

    JUCE_DECLARE_NON_COPYABLE (BrushBar)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The instrument's flat drawing style: ring-and-pointer knobs, thin tracks with triangular markers, flat
// buttons with a translucent contrasting outline, plain menus and boxed tooltips.
class ZorvLookAndFeel : public juce::LookAndFeel_V2
{
public:
    ZorvLookAndFeel();
    ~ZorvLookAndFeel() override;

    // The one process-wide instance: made on first use, deleted when the framework's GUI shuts down, after
    // every editor; a later start of the framework makes a new one.
    static ZorvLookAndFeel& getSharedInstance();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Button* createSliderButton (juce::Slider&, bool isIncrement) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    // A tick box on whole pixels, drawn in a 9 x 9 design grid scaled onto (x, y, width, height).
    virtual void drawToggleTickBox (juce::Graphics&, juce::Component&, int x, int y, int width, int height, bool ticked,
                                    bool isEnabled, bool isMouseOverButton, bool isButtonDown);

    // The size getTooltipBounds gives a tip: its balanced layout plus 14 by 10 pixels.
    static juce::Point<int> getTooltipSize (const juce::String& tipText);

    // The value text of linear sliders: up to nine significant digits, magnitudes below 1e-7 as 0.
    static juce::String horizontalValueText (double value);
    // The value text of vertical sliders: one decimal place, with "100.0" shortened to "100".
    static juce::String verticalValueText (double value);

private:
    static juce::TextLayout makeTooltipLayout (const juce::String& text, juce::Colour colour);
    static void drawOutlinedTriangle (juce::Graphics&, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c,
                                      juce::Colour fill, juce::Colour outline);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvLookAndFeel)
};

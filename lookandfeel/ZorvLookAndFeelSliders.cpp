/*
 * Draws this look-and-feel's linear and rotary sliders and supplies the arrow buttons beside a
 * slider. Each drawing method fills the slider's background colour first, then draws a track or
 * ring, the thumbs and the value text over it, dimming colours when the slider is disabled.
 * drawLinearSlider draws every thumb and range marker through drawOutlinedTriangle, and formats
 * its value text with horizontalValueText or verticalValueText.
 */
#include "ZorvLookAndFeel.h"

#include <charconv>
#include <cmath>

using namespace juce;

String ZorvLookAndFeel::horizontalValueText (double value)
{
    // Magnitudes under 1e-7, negative zero included, print as "0" rather than as a tiny exponent
    // such as "1.2e-08".
    if (std::abs (value) < 1.0e-7)
        value = 0.0;

    // std::to_chars is "%.9g" without the process locale's decimal separator.
    char text[32];
    // Nine significant digits in fixed or exponent form, whichever is shorter: 0.5 gives "0.5" and
    // 1234567890 gives "1.23456789e+09". The text is not null-terminated, so its length comes from
    // the returned pointer.
    const auto end = std::to_chars (text, text + sizeof (text), value, std::chars_format::general, 9).ptr;
    return String (text, (size_t) (end - text));
}

String ZorvLookAndFeel::verticalValueText (double value)
{
    const auto text = std::abs (value) >= 1.0e20 ? horizontalValueText (value) : String (value, 1);
    // Only the exact text "100.0" drops its decimal; "50.0" or "100.5" keep theirs.
    return text == "100.0" ? String ("100") : text;
}

void ZorvLookAndFeel::drawOutlinedTriangle (Graphics& g, Point<float> a, Point<float> b, Point<float> c, Colour fill,
                                            Colour outline)
{
    Path triangle;
    triangle.addTriangle (a, b, c);
    g.setColour (fill);
    g.fillPath (triangle);
    g.setColour (outline);
    g.strokePath (triangle, PathStrokeType (0.3f));
}

void ZorvLookAndFeel::drawLinearSlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float minSliderPos, float maxSliderPos, Slider::SliderStyle style,
                                        Slider& slider)
{
    g.fillAll (slider.findColour (Slider::backgroundColourId));

    const auto textColour = slider.findColour (Slider::textBoxTextColourId);

    // A bar fills from the left edge to the thumb position and returns without track, triangles or
    // text: x 2 and sliderPos 52 give a 50-pixel fill.
    if (style == Slider::LinearBar)
    {
        const int fillWidth = (int) sliderPos - x;
        g.setColour (slider.findColour (Slider::thumbColourId));
        g.fillRect (x, y, fillWidth, height);
        g.setColour (textColour.withMultipliedAlpha (0.5f));
        g.drawRect (x, y, fillWidth, height);
        return;
    }

    const bool enabled = slider.isEnabled();
    g.setColour (slider.findColour (Slider::trackColourId).withMultipliedAlpha (enabled ? 1.0f : 0.3f));
    if (slider.isHorizontal())
    {
        g.fillRect (x, y + roundToInt (0.4f * (float) height), width, roundToInt (0.2f * (float) height));
    }
    else
    {
        const int s = roundToInt (0.15f * (float) width);
        // The band ends at the horizontal centre: width 40 gives s 6 and columns x+14 to x+19.
        g.fillRect (x + roundToInt (0.5f * (float) width - (float) s), y, s, height);
    }

    const auto fill = slider.findColour (Slider::thumbColourId)
                          .withAlpha (enabled ? (slider.isMouseOverOrDragging() ? 1.0f : 0.7f) : 0.35f);
    const auto outline = Colours::black.withAlpha (enabled ? 0.7f : 0.35f);
    const auto triangle = [&] (float ax, float ay, float bx, float by, float cx, float cy) {
        drawOutlinedTriangle (g, { ax, ay }, { bx, by }, { cx, cy }, fill, outline);
    };

    const float fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    if (style == Slider::TwoValueHorizontal || style == Slider::ThreeValueHorizontal)
    {
        // Range markers are right triangles 7 pixels wide whose upright edge sits on the position,
        // the min pointing left and the max right, from 0.6h-k down to 0.9h. k stops growing at 4,
        // so h 20 gives rows y+8 to y+18.
        const float k = jmin (0.3f * fh, 4.0f);
        triangle (minSliderPos, fy + 0.6f * fh - k, minSliderPos - 7.0f, fy + 0.9f * fh, minSliderPos, fy + 0.9f * fh);
        triangle (maxSliderPos, fy + 0.6f * fh - k, maxSliderPos, fy + 0.9f * fh, maxSliderPos + 7.0f, fy + 0.9f * fh);
    }
    else if (style == Slider::TwoValueVertical || style == Slider::ThreeValueVertical)
    {
        const float c = fx + 0.5f * fw, a = jmin (0.3f * fw, 4.0f), e = jmin (0.4f * fw, 8.0f);
        triangle (c + a, minSliderPos, c - e, minSliderPos - 7.0f, c - e, minSliderPos);
        triangle (c + a, maxSliderPos, c - e, maxSliderPos, c - e, maxSliderPos + 7.0f);
    }

    // This chain is separate from the markers above, so three-value styles get both the markers
    // and the middle thumb with its text.
    if (style == Slider::LinearHorizontal || style == Slider::ThreeValueHorizontal)
    {
        triangle (sliderPos, fy + 0.9f * fh, sliderPos - 7.0f, fy + 0.2f * fh, sliderPos + 7.0f, fy + 0.2f * fh);
        g.setColour (textColour.withMultipliedAlpha (0.6f));
        g.setFont (Font (fh, Font::bold));
        g.drawText (horizontalValueText (slider.getValue()), 0, 0, width, height, Justification::centred, true);
    }
    else if (style == Slider::LinearVertical || style == Slider::ThreeValueVertical)
    {
        triangle (fx + 0.3f * fw, sliderPos, fx + 0.8f * fw, sliderPos - 7.0f, fx + 0.8f * fw, sliderPos + 7.0f);
        g.setColour (textColour.withMultipliedAlpha (0.6f));
        g.setFont (Font (0.5f * fw, Font::bold));
        g.drawFittedText (verticalValueText (slider.getValue()), 0, 0, width, height, Justification::centred, 1, 0.7f);
    }
}

int ZorvLookAndFeel::getSliderThumbRadius (Slider&) { return 8; }

void ZorvLookAndFeel::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                                        float rotaryStartAngle, float rotaryEndAngle, Slider& slider)
{
    g.fillAll (slider.findColour (Slider::backgroundColourId));

    // Two pixels inside the smaller half-size, by integer division: 60 by 40 gives radius 18 and
    // diameter 36.
    const float radius = (float) (jmin (height / 2, width / 2) - 2);
    const float diameter = 2.0f * radius;
    const float cx = (float) x + 0.5f * (float) width, cy = (float) y + 0.5f * (float) height;
    const float angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const bool hovered = slider.isMouseOverOrDragging() && slider.isEnabled();
    // Rotates about the origin and then moves to the centre, so paths built around (0, 0) land on
    // the slider already turned.
    const auto transform = AffineTransform::rotation (angle).translated (cx, cy);

    g.setColour (
        slider.isEnabled()
            ? slider.findColour (Slider::rotarySliderOutlineColourId).withMultipliedAlpha (hovered ? 1.0f : 0.7f)
            : Colour (0x80808080));
    Path ring;
    ring.addEllipse (-0.4f * diameter, -0.4f * diameter, 0.8f * diameter, 0.8f * diameter);
    // The circle of radius 0.4d becomes a band 0.1d wide, from 0.35d to 0.45d out; with d 36 that
    // is 12.6 to 16.2 pixels.
    PathStrokeType (0.1f * diameter, PathStrokeType::mitered, PathStrokeType::butt).createStrokedPath (ring, ring);
    g.fillPath (ring, transform);

    g.setColour (slider.findColour (Slider::rotarySliderFillColourId).withMultipliedAlpha (hovered ? 1.0f : 0.8f));
    Path pointer;
    pointer.addLineSegment (Line<float> (0.0f, 0.0f, 0.0f, -radius), 0.2f * diameter);
    g.fillPath (pointer, transform);

    g.setColour (slider.findColour (Slider::textBoxTextColourId).withMultipliedAlpha (0.5f));
    g.setFont (Font ("small fonts", 0.4f * (float) slider.getHeight(), Font::bold));
    g.drawFittedText (String (roundToInt (slider.getValue())), 0, 0, width, height, Justification::centred, 1, 0.7f);
}

Button* ZorvLookAndFeel::createSliderButton (Slider&, bool isIncrement)
{
    // The increment and decrement arrows get directions half a turn apart, 0.75 and 0.25.
    return new ArrowButton (isIncrement ? "u" : "d", isIncrement ? 0.75f : 0.25f, Colours::white.withAlpha (0.8f));
}

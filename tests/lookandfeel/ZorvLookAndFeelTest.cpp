/*
 * Tests the custom look-and-feel by drawing its calls into transparent images and checking chosen
 * pixels of a rotary knob, a disabled knob, a linear bar and a button, plus its static value-text
 * and tooltip-size helpers. Styled gives a component its own look-and-feel and detaches it before
 * destruction. Knob builds on Styled with a 24-pixel rotary slider whose ring, pointer and text
 * colours are fixed, so channel values identify what was drawn.
 */
#include "lookandfeel/ZorvLookAndFeel.h"

#include <gtest/gtest.h>

using namespace juce;

namespace
{
// Draws a recipe into a transparent ARGB image of the component's size.
template <typename Draw>
Image render (Component& component, Draw&& draw)
{
    // The image is cleared to transparent, so any pixel the recipe does not touch has alpha 0,
    // which the tests rely on.
    Image image (Image::ARGB, component.getWidth(), component.getHeight(), true);
    Graphics g (image);
    draw (g);
    return image;
}

// The per-channel tolerance absorbs antialiasing differences at shape edges.
void expectColourNear (Colour actual, Colour expected, int tolerance, const char* what)
{
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << what;
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << what;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << what;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << what;
}

// A component drawn through its own look-and-feel instance, which it lets go of before that is destroyed.
template <typename ComponentType>
struct Styled
{
    // Members are destroyed in reverse order, so the component goes before the look-and-feel it
    // points to.
    ZorvLookAndFeel lookAndFeel;
    ComponentType component;

    template <typename... Args>
    explicit Styled (Args&&... args) : component (std::forward<Args> (args)...)
    {
        component.setLookAndFeel (&lookAndFeel);
    }
    // The component is detached from the look-and-feel before either member is destroyed.
    ~Styled() { component.setLookAndFeel (nullptr); }
};

struct Knob
{
    Styled<Slider> styled { Slider::RotaryVerticalDrag, Slider::NoTextBox };
    // These references bind after styled is constructed, because styled is declared first.
    ZorvLookAndFeel& lookAndFeel = styled.lookAndFeel;
    Slider& slider = styled.component;

    explicit Knob (double value)
    {
        slider.setSize (24, 24);
        slider.setRange (0.0, 1.0);
        slider.setValue (value, dontSendNotification);
        // Red for the ring and blue for the pointer let the tests tell them apart by channel. The
        // transparent text colour keeps any text out of the image.
        slider.setColour (Slider::rotarySliderOutlineColourId, Colours::red);
        slider.setColour (Slider::rotarySliderFillColourId, Colours::blue);
        slider.setColour (Slider::textBoxTextColourId, Colours::transparentBlack);
    }

    Image draw()
    {
        const auto params = slider.getRotaryParameters();
        return render (slider,
                       [&] (Graphics& g)
                       {
            // The call draws with the slider's own rotary angles and its value as a proportion of
            // the range.
            lookAndFeel.drawRotarySlider (g, 0, 0, 24, 24, (float) slider.valueToProportionOfLength (slider.getValue()),
                                          params.startAngleRadians, params.endAngleRadians, slider);
        });
    }
};
} // namespace

TEST (ZorvLookAndFeel, KnobRingAndPointerFollowTheValue)
{
    Knob knob (0.6);
    const auto image = knob.draw();

    // R = 10: the ring is 2 wide at radius 8 around (12, 12), at 0.7 alpha while not hovered.
    expectColourNear (image.getPixelAt (12, 20), Colours::red.withAlpha (0.7f), 12, "ring below the centre");
    expectColourNear (image.getPixelAt (3, 12), Colours::red.withAlpha (0.7f), 12, "ring left of the centre");
    // The pixel (12, 16) lies 4 pixels below the centre, inside the ring and away from the
    // pointer, which points up and to the right.
    EXPECT_EQ (image.getPixelAt (12, 16).getAlpha(), 0) << "inside the ring, away from the pointer";
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "outside the ring";

    // 0.6 of the default arc (1.2 pi to 2.8 pi) points 0.16 pi clockwise from straight up.
    const float angle = 0.16f * MathConstants<float>::pi;
    // For an angle of 0.16 pi, sin ≈ 0.482 and cos ≈ 0.876, giving (int) 14.41 = 14 and (int) 7.62
    // = 7. So the pixel checked is (14, 7), 5 pixels out along the pointer.
    const int px = (int) (12.0f + 5.0f * std::sin (angle)), py = (int) (12.0f - 5.0f * std::cos (angle));
    expectColourNear (image.getPixelAt (px, py), Colours::blue.withAlpha (0.8f), 12, "pointer half-way out");
    EXPECT_EQ (image.getPixelAt (12, 20).getBlue(), 0) << "no pointer below the centre";
}

TEST (ZorvLookAndFeel, DisabledKnobUsesGreyRing)
{
    Knob knob (0.0);
    knob.slider.setEnabled (false);
    const auto image = knob.draw();

    // A disabled knob is expected to draw a semi-transparent grey ring instead of the red outline
    // colour.
    expectColourNear (image.getPixelAt (20, 12), Colour (0x80808080), 8, "ring right of the centre");
}

TEST (ZorvLookAndFeel, BarFillDropsTheFractionOfTheThumbPosition)
{
    Styled<Slider> styled (Slider::LinearBar, Slider::NoTextBox);
    auto& lookAndFeel = styled.lookAndFeel;
    auto& bar = styled.component;
    bar.setSize (70, 15);
    bar.setColour (Slider::thumbColourId, Colours::white);
    bar.setColour (Slider::textBoxTextColourId, Colours::transparentBlack);

    const auto image = render (bar,
                               [&] (Graphics& g) {
        // A thumb position of 30.7 should fill columns 0 to 29 and leave column 30 empty, which
        // shows the fraction is dropped, not rounded.
        lookAndFeel.drawLinearSlider (g, 0, 0, 70, 15, 30.7f, 0.0f, 0.0f, Slider::LinearBar, bar);
    });

    EXPECT_EQ (image.getPixelAt (0, 7), Colours::white);
    EXPECT_EQ (image.getPixelAt (29, 14), Colours::white);
    EXPECT_EQ (image.getPixelAt (30, 7).getAlpha(), 0);
}

TEST (ZorvLookAndFeel, ButtonOutlineThickensAndDarkensUnderTheMouse)
{
    Styled<TextButton> styled;
    auto& lookAndFeel = styled.lookAndFeel;
    auto& button = styled.component;
    button.setSize (40, 20);
    const Colour background (0xffbbbbff);

    const auto draw = [&] (bool over)
    {
        return render (button,
                       [&] (Graphics& g) { lookAndFeel.drawButtonBackground (g, button, background, over, false); });
    };

    // The outline is centred on the rectangle's edge at x = 2: 1.4 wide covers 0.7 of pixel 1, 2.0 wide all of it.
    const auto normal = draw (false);
    expectColourNear (normal.getPixelAt (20, 10), background, 0, "fill");
    // Black is expected at 0.4 alpha, and partial coverage of 0.7 gives about 71.
    EXPECT_NEAR (normal.getPixelAt (1, 10).getAlpha(), 0.4 * 0.7 * 255, 3);
    EXPECT_EQ (normal.getPixelAt (1, 10).getRed(), 0);
    // Column 0 lies outside the outline entirely.
    EXPECT_EQ (normal.getPixelAt (0, 10).getAlpha(), 0);

    const auto over = draw (true);
    expectColourNear (over.getPixelAt (20, 10), background.darker (0.1f), 0, "fill under the mouse");
    // Under the mouse, the outline fully covers column 1 at 0.6 alpha, about 153.
    EXPECT_NEAR (over.getPixelAt (1, 10).getAlpha(), 0.6 * 255, 3);
}

TEST (ZorvLookAndFeel, SliderValueTexts)
{
    struct Case
    {
        double value;
        const char* horizontal;
        const char* vertical;
    };
    // Horizontal texts keep the digits; 1/3 shows nine decimals and 3e-8 shows "0". Vertical texts
    // round to one decimal, so 99.96 gives "100" and -0.04 gives "-0.0". 2.5e20 gives exponent
    // form in both.
    const Case cases[] {
        { 99.96, "99.96", "100" },
        { 99.94, "99.94", "99.9" },
        { -0.04, "-0.04", "-0.0" },
        { 3e-8, "0", "0.0" },
        { 0.5, "0.5", "0.5" },
        { 1.0 / 3.0, "0.333333333", "0.3" },
        { 123456.789, "123456.789", "123456.8" },
        { 2.5e20, "2.5e+20", "2.5e+20" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (ZorvLookAndFeel::horizontalValueText (c.value), c.horizontal) << c.value;
        EXPECT_EQ (ZorvLookAndFeel::verticalValueText (c.value), c.vertical) << c.value;
    }
}

TEST (ZorvLookAndFeel, TooltipSizeAddsMarginsToTheBalancedLayout)
{
    const auto small = ZorvLookAndFeel::getTooltipSize ("Glide");
    const auto longer = ZorvLookAndFeel::getTooltipSize ("Invert colors (right click for brightness invert)");

    EXPECT_EQ (small.y, longer.y) << "one line each";
    EXPECT_GT (longer.x, small.x);
    // The width is expected to stay at most 414, which the test takes as a 400 layout width plus
    // 14 of margins.
    EXPECT_LE (longer.x, 400 + 14);

    String words;
    for (int i = 0; i < 40; ++i)
        words << "wrapping ";
    // Forty repetitions of a word are far wider than the cap, so the text must wrap.
    const auto wrapped = ZorvLookAndFeel::getTooltipSize (words);
    EXPECT_LE (wrapped.x, 400 + 14);
    // The height should exceed about two single-line heights, which shows the text wrapped.
    EXPECT_GT (wrapped.y, 2 * small.y - 10) << "several lines";
}

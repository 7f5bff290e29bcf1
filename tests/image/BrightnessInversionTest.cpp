/*
 * Tests tarnavel::invertBrightness, which turns each pixel's HSV value v into 1 - v while keeping
 * its hue and saturation. invertedByTheFormulas repeats those float steps for one 0xRRGGBB colour,
 * and invertedRow runs the real function on a one-row image. The first test checks hand-computed
 * colours, then compares 4096 colours with the framework's own HSB inversion within one step per
 * channel, then follows the plugin's invert command into its picture and brightness table. The
 * second test runs every one of the 2^24 colours through the real function and compares each
 * against the formulas byte for byte.
 */
#include "image/PictureOperations.h"
#include "tests/image/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace testpictures;

namespace
{
// The inversion exactly as its formulas read, one pixel at a time, with the library's rounding calls.
uint32_t invertedByTheFormulas (uint32_t rgb)
{
    const float r = (float) (rgb >> 16 & 255), g = (float) (rgb >> 8 & 255), b = (float) (rgb & 255);
    const float hi = std::max ({ r, g, b }), lo = std::min ({ r, g, b });
    const float v = hi / 255.0f;
    float s = 0.0f, h = 0.0f;
    // Black (hi 0) and greys (s 0) keep s = 0 and h = 0, so below they become the plain grey V.
    if (hi != 0.0f)
    {
        s = (hi - lo) / hi;
        if (s != 0.0f)
        {
            const float k = 1.0f / (hi - lo);
            const float rr = (hi - r) * k, gg = (hi - g) * k, bb = (hi - b) * k;
            if (r == hi)
                h = bb - gg;
            else if (g == hi)
                h = 2.0f + rr - bb;
            else
                h = 4.0f + gg - rr;
            // With red highest, h = bb - gg is negative when blue exceeds green, so after dividing
            // by 6 it is wrapped into [0, 1) by adding 1.
            h = h / 6.0f;
            if (h < 0.0f)
                h = h + 1.0f;
        }
    }

    const float V = std::clamp ((1.0f - v) * 255.0f, 0.0f, 255.0f);
    float R = V, G = V, B = V;
    if (s > 0.0f)
    {
        // The tiny 0.00001 is added before the floor; i is the sector 0 to 5 and the default case
        // handles 5. Example 0xc83232: hi 200, lo 50, s = 0.75, h = 0, V = 55, i = 0, f = 0.00001,
        // giving a = 13.75 and c = 13.7504.
        const float h6 = (h - std::floor (h)) * 6.0f + 0.00001f;
        const int i = (int) std::floor (h6);
        const float f = h6 - (float) i;
        const float a = V * (1.0f - s), bf = V * (1.0f - s * f), c = V * (1.0f - s * (1.0f - f));
        switch (i)
        {
            case 0: R = V, G = c, B = a; break;
            case 1: R = bf, G = V, B = a; break;
            case 2: R = a, G = V, B = c; break;
            case 3: R = a, G = bf, B = V; break;
            case 4: R = c, G = a, B = V; break;
            default: R = V, G = a, B = bf; break;
        }
    }
    // Each channel is clamped and then rounded with nearbyint, so 13.75 and 13.7504 both become
    // 14, as expected for 0x370e0e.
    const auto rounded = [] (float x) { return (uint32_t) std::nearbyint (std::clamp (x, 0.0f, 255.0f)); };
    return rounded (R) << 16 | rounded (G) << 8 | rounded (B);
}

// The colours as one row of an RGB image, inverted, read back as 0xRRGGBB.
std::vector<uint32_t> invertedRow (const std::vector<uint32_t>& colours)
{
    // Alpha 0xff is added only to build each Colour; the image is RGB and pixelValues reads the
    // colours back as 0xRRGGBB.
    juce::Image image (juce::Image::RGB, (int) colours.size(), 1, false);
    for (int x = 0; x < (int) colours.size(); ++x)
        image.setPixelAt (x, 0, juce::Colour (colours[(size_t) x] | 0xff000000u));
    tarnavel::invertBrightness (image);
    return pixelValues (image);
}
} // namespace

TEST (BrightnessInversion, HandComputedColoursAndTheFrameworksColourModel)
{
    // Five colours: the last group of four lanes is short.
    const std::vector<uint32_t> in { 0x000000, 0xffffff, 0x7f7f7f, 0xc83232, 0xff0000 };
    // Grey 0x7f7f7f has v = 127/255, so V = 128 and the result is 0x808080; pure red has v = 1, so
    // V = 0 and it turns black.
    const std::vector<uint32_t> expected {
        0xffffff, 0x000000,
        0x808080, // v = 127/255 becomes 128/255
        0x370e0e, // red hue kept: V = 55, a = 13.75, c = 13.7504 -> 14
        0x000000,
    };
    EXPECT_EQ (invertedRow (in), expected);

    // Across many colours the result is the framework's own HSB inversion up to its different rounding,
    // and the hue of clearly saturated colours survives.
    std::vector<uint32_t> colours;
    // The channel bytes come from n times different odd multipliers, so the 4096 colours spread
    // across the whole colour cube.
    for (uint32_t n = 0; n < 4096; ++n)
        colours.push_back ((n * 37 & 255) << 16 | (n * 91 >> 2 & 255) << 8 | (n * 13 >> 1 & 255));
    const auto results = invertedRow (colours);
    int farOff = 0, hueLost = 0;
    for (size_t n = 0; n < colours.size(); ++n)
    {
        const juce::Colour colour (colours[n] | 0xff000000u), result (results[n] | 0xff000000u);
        const auto reference = colour.withBrightness (1.0f - colour.getBrightness());
        // A colour counts as far off when any channel differs from the framework's result by more
        // than 1.
        farOff += std::abs (result.getRed() - reference.getRed()) > 1
               || std::abs (result.getGreen() - reference.getGreen()) > 1
               || std::abs (result.getBlue() - reference.getBlue()) > 1;
        // Hue is checked only where it is well defined and visible; differences above 0.98 count
        // as the same hue, since hue wraps from 1 round to 0.
        if (colour.getSaturation() > 0.5f && result.getBrightness() > 0.3f)
            hueLost += std::abs (result.getHue() - colour.getHue()) > 0.02f
                    && std::abs (result.getHue() - colour.getHue()) < 0.98f;
    }
    EXPECT_EQ (farOff, 0);
    EXPECT_EQ (hueLost, 0);

    auto plugin = makePlugin();
    plugin->invertPictureBrightness (0);
    // After the plugin's inversion, pixel (17, 33) is 0x808080 and brightness entry 17 + 256 * 33
    // holds that grey mapped from 0..255 onto -1..1.
    EXPECT_EQ (pixelAt (plugin->getPicture (0), 17, 33), 0x808080u);
    EXPECT_FLOAT_EQ (plugin->getEngine().pictureTables (0).brightness[17 + 256 * 33].load(),
                     2.0f * 128.0f / 255.0f - 1.0f);
}

TEST (BrightnessInversion, EveryColourGetsTheBytesOfThePixelByPixelFormulas)
{
    // All 2^24 colours, 65 536 per picture: red fixed, green down the rows, blue along them.
    int mismatches = 0;
    uint32_t firstMismatch = 0;
    juce::Image picture (juce::Image::RGB, 256, 256, false);
    for (uint32_t red = 0; red < 256; ++red)
    {
        {
            // The writeOnly access sits in its own scope, so it is released before
            // invertBrightness works on the picture.
            const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                {
                    auto* p = pixels.getPixelPointer (x, y);
                    // The comparison below reads p[2], p[1], p[0] as red, green, blue, so x goes
                    // into the blue byte and y into green.
                    p[0] = (uint8_t) x, p[1] = (uint8_t) y, p[2] = (uint8_t) red;
                }
        }
        tarnavel::invertBrightness (picture);

        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
        for (uint32_t y = 0; y < 256; ++y)
            for (uint32_t x = 0; x < 256; ++x)
            {
                const auto* p = pixels.getPixelPointer ((int) x, (int) y);
                const auto colour = red << 16 | y << 8 | x;
                // The post-increment is 0 only for the first mismatch, so firstMismatch keeps the
                // first colour that differs.
                if (((uint32_t) p[2] << 16 | (uint32_t) p[1] << 8 | p[0]) != invertedByTheFormulas (colour)
                    && mismatches++ == 0)
                    firstMismatch = colour;
            }
    }
    EXPECT_EQ (mismatches, 0) << "first at 0x" << std::hex << firstMismatch;
}

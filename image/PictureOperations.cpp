#include "PictureOperations.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace tarnavel
{
namespace
{
constexpr int size = 256;
constexpr int half = size / 2;

// Channel order in memory is blue, green, red for an RGB image (and for ARGB, followed by alpha).
template <typename PixelFunction>
void forEachPixel (juce::Image& picture, PixelFunction&& function)
{
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            function (pixels.getPixelPointer (x, y));
}

// T(x, y) = S(sourceX (x, y), sourceY (x, y)), through a copy of the pixels.
template <typename SourceX, typename SourceY>
void remap (juce::Image& picture, SourceX&& sourceX, SourceY&& sourceY)
{
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
    if (pixels.width != size || pixels.height != size)
        return;

    const auto stride = (size_t) pixels.pixelStride;
    std::vector<uint8_t> copy ((size_t) size * size * stride);
    for (int y = 0; y < size; ++y)
        std::memcpy (copy.data() + (size_t) y * size * stride, pixels.getLinePointer (y), size * stride);

    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            std::memcpy (pixels.getPixelPointer (x, y),
                         copy.data() + ((size_t) sourceY (x, y) * size + (size_t) sourceX (x, y)) * stride, stride);
}

// Rounds half to even: adding and removing 2^23 leaves the float's rounding (to nearest, ties to even) to
// do the work, without the library call that std::nearbyint costs on the baseline instruction set.
uint8_t roundedChannel (float value) noexcept
{
    constexpr float twoPower23 = 8388608.0f;
    const float limited = juce::jlimit (0.0f, 255.0f, value);
    return (uint8_t) ((limited + twoPower23) - twoPower23);
}

// Draws the picture into one half of a black picture, then again through the mirroring transform.
void drawDoubled (juce::Image& picture, juce::Rectangle<int> half, juce::AffineTransform mirror)
{
    juce::Image doubled (juce::Image::RGB, size, size, true);
    {
        juce::Graphics g (doubled);
        g.drawImageWithin (picture, half.getX(), half.getY(), half.getWidth(), half.getHeight(), juce::RectanglePlacement::stretchToFit);
        g.addTransform (mirror);
        g.drawImageWithin (picture, half.getX(), half.getY(), half.getWidth(), half.getHeight(), juce::RectanglePlacement::stretchToFit);
    }
    juce::Graphics (picture).drawImageAt (doubled, 0, 0);
}
} // namespace

std::array<uint8_t, 3> invertedBrightness (uint8_t red, uint8_t green, uint8_t blue) noexcept
{
    // HSB as the pictures' tables compute it, all in float.
    const float r = red, g = green, b = blue;
    const float hi = juce::jmax (r, g, b), lo = juce::jmin (r, g, b);
    const float v = hi / 255.0f;
    float s = 0.0f, h = 0.0f;
    if (hi > 0.0f)
    {
        s = (hi - lo) / hi;
        if (s > 0.0f)
        {
            const float k = 1.0f / (hi - lo);
            const float rr = (hi - r) * k, gg = (hi - g) * k, bb = (hi - b) * k;
            h = r == hi ? bb - gg : g == hi ? 2.0f + rr - bb : 4.0f + gg - rr;
            h = h / 6.0f;
            if (h < 0.0f)
                h += 1.0f;
        }
    }

    // Back to RGB from (h, s, 1 - v).
    const float V = juce::jlimit (0.0f, 255.0f, (1.0f - v) * 255.0f);
    if (s <= 0.0f)
    {
        const auto grey = roundedChannel (V);
        return { grey, grey, grey };
    }

    // h lies in 0..1, so h - floor(h) and floor(h6) need no library calls.
    const float h6 = (h >= 1.0f ? h - 1.0f : h) * 6.0f + 0.00001f;
    const int i = (int) h6;
    const float f = h6 - (float) i;
    const float a = V * (1.0f - s);
    const float bb = V * (1.0f - s * f);
    const float c = V * (1.0f - s * (1.0f - f));

    // (R, G, B) for i = 0..4, and for anything larger, picked from (V, a, b, c) by a table: hues are
    // unpredictable across a picture, so a branch per pixel would mostly guess wrong.
    static constexpr uint8_t order[6][3] = { { 0, 3, 1 }, { 2, 0, 1 }, { 1, 0, 3 }, { 1, 2, 0 }, { 3, 1, 0 }, { 0, 1, 2 } };
    const float q[4] = { V, a, bb, c };
    const auto& pick = order[juce::jmin (i, 5)];
    const float out[3] = { q[pick[0]], q[pick[1]], q[pick[2]] };
    return { roundedChannel (out[0]), roundedChannel (out[1]), roundedChannel (out[2]) };
}

void invertColours (juce::Image& picture)
{
    forEachPixel (picture, [] (uint8_t* p)
    {
        for (int c = 0; c < 3; ++c)
            p[c] = (uint8_t) (255 - p[c]);
    });
}

void invertBrightness (juce::Image& picture)
{
    forEachPixel (picture, [] (uint8_t* p)
    {
        const auto rgb = invertedBrightness (p[2], p[1], p[0]);
        p[2] = rgb[0];
        p[1] = rgb[1];
        p[0] = rgb[2];
    });
}

void flipVertically (juce::Image& picture)
{
    remap (picture, [] (int x, int) { return x; }, [] (int, int y) { return size - 1 - y; });
}

void flipHorizontally (juce::Image& picture)
{
    remap (picture, [] (int x, int) { return size - 1 - x; }, [] (int, int y) { return y; });
}

void mirrorTopHalf (juce::Image& picture)
{
    remap (picture, [] (int x, int) { return x; }, [] (int, int y) { return y < half ? y : size - 1 - y; });
}

void mirrorLeftHalf (juce::Image& picture)
{
    remap (picture, [] (int x, int) { return x < half ? x : size - 1 - x; }, [] (int, int y) { return y; });
}

void swapHalvesVertically (juce::Image& picture)
{
    remap (picture, [] (int x, int) { return x; }, [] (int, int y) { return (y + half) % size; });
}

void swapHalvesHorizontally (juce::Image& picture)
{
    remap (picture, [] (int x, int) { return (x + half) % size; }, [] (int, int y) { return y; });
}

void doubleVertically (juce::Image& picture)
{
    drawDoubled (picture, { 0, 0, size, half }, juce::AffineTransform::verticalFlip ((float) size));
}

void doubleHorizontally (juce::Image& picture)
{
    drawDoubled (picture, { 0, 0, half, size }, juce::AffineTransform (-1.0f, 0.0f, (float) size, 0.0f, 1.0f, 0.0f));
}

void rotate (juce::Image& picture, bool clockwise)
{
    // Clockwise T(255 - y, x) = S(x, y), so T(x, y) = S(y, 255 - x); counter-clockwise T(x, y) = S(255 - y, x).
    if (clockwise)
        remap (picture, [] (int, int y) { return y; }, [] (int x, int) { return size - 1 - x; });
    else
        remap (picture, [] (int, int y) { return size - 1 - y; }, [] (int x, int) { return x; });
}
} // namespace tarnavel

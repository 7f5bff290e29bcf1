/*
 * Rearranges, recolours, doubles or blurs a picture in place. Pure pixel moves go through remap,
 * which copies the pixels once and fills each target from its source position; colour changes walk
 * the pixels where they lie; doubling and blurring draw new images through Graphics and paint them
 * back over the picture.
 */
#include "PictureOperations.h"

#include "BrightnessInversion.h"
#include "GaussianBlurKernel.h"

#include <cstring>
#include <vector>

namespace tarnavel
{
namespace
{
// The only picture size remap acts on; a picture of another size is left as it is by every
// remap-based operation.
constexpr int size = 256;
constexpr int half = size / 2;
constexpr int blurKernelSize = 9;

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
    // The copy is needed because targets read sources already overwritten: in a horizontal flip
    // T(0, y) takes S(255, y) and later T(255, y) takes S(0, y). Its rows are packed at size *
    // stride, not at the bitmap's line stride.
    std::vector<uint8_t> copy ((size_t) size * size * stride);
    for (int y = 0; y < size; ++y)
        std::memcpy (copy.data() + (size_t) y * size * stride, pixels.getLinePointer (y), size * stride);

    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            std::memcpy (pixels.getPixelPointer (x, y),
                         copy.data() + ((size_t) sourceY (x, y) * size + (size_t) sourceX (x, y)) * stride, stride);
}

// Draws the picture into one half of a black picture, then again through the mirroring transform.
void drawDoubled (juce::Image& picture, juce::Rectangle<int> half, juce::AffineTransform mirror)
{
    // Cleared on creation, so it starts black; the second draw goes through the mirror added after
    // the first.
    juce::Image doubled (juce::Image::RGB, size, size, true);
    {
        juce::Graphics g (doubled);
        g.drawImageWithin (picture, half.getX(), half.getY(), half.getWidth(), half.getHeight(),
                           juce::RectanglePlacement::stretchToFit);
        g.addTransform (mirror);
        g.drawImageWithin (picture, half.getX(), half.getY(), half.getWidth(), half.getHeight(),
                           juce::RectanglePlacement::stretchToFit);
    }
    juce::Graphics (picture).drawImageAt (doubled, 0, 0);
}
} // namespace

void invertColours (juce::Image& picture)
{
    forEachPixel (picture,
                  [] (uint8_t* p)
                  {
        // Only the three colour bytes: alpha, byte 3 of an ARGB pixel, is kept.
        for (int c = 0; c < 3; ++c)
            p[c] = (uint8_t) (255 - p[c]);
    });
}

void invertBrightness (juce::Image& picture)
{
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
    invertBrightnessOfPixels (pixels.data, pixels.width, pixels.height, pixels.lineStride, pixels.pixelStride);
}

void flipVertically (juce::Image& picture)
{
    remap (
        picture, [] (int x, int) { return x; }, [] (int, int y) { return size - 1 - y; });
}

void flipHorizontally (juce::Image& picture)
{
    remap (
        picture, [] (int x, int) { return size - 1 - x; }, [] (int, int y) { return y; });
}

void mirrorTopHalf (juce::Image& picture)
{
    // Row 200 takes row 55; rows 0..127 keep their own.
    remap (
        picture, [] (int x, int) { return x; }, [] (int, int y) { return y < half ? y : size - 1 - y; });
}

void mirrorLeftHalf (juce::Image& picture)
{
    remap (
        picture, [] (int x, int) { return x < half ? x : size - 1 - x; }, [] (int, int y) { return y; });
}

void swapHalvesVertically (juce::Image& picture)
{
    // Row 0 takes row 128 and row 200 takes row 72.
    remap (
        picture, [] (int x, int) { return x; }, [] (int, int y) { return (y + half) % size; });
}

void swapHalvesHorizontally (juce::Image& picture)
{
    remap (
        picture, [] (int x, int) { return (x + half) % size; }, [] (int, int y) { return y; });
}

void doubleVertically (juce::Image& picture)
{
    // verticalFlip (256) sends y to 256 - y, so the top half, rows 0..128, is drawn again over
    // rows 128..256.
    drawDoubled (picture, { 0, 0, size, half }, juce::AffineTransform::verticalFlip ((float) size));
}

void doubleHorizontally (juce::Image& picture)
{
    // The matrix sends x to 256 - x and keeps y: the left half's copy lands on the right,
    // mirrored.
    drawDoubled (picture, { 0, 0, half, size }, juce::AffineTransform (-1.0f, 0.0f, (float) size, 0.0f, 1.0f, 0.0f));
}

// Clockwise, T(0, 0) = S(0, 255): the bottom-left pixel goes to the top-left corner.
void rotate (juce::Image& picture, bool clockwise)
{
    // Clockwise T(255 - y, x) = S(x, y), so T(x, y) = S(y, 255 - x); counter-clockwise T(x, y) = S(255 - y, x).
    if (clockwise)
        remap (
            picture, [] (int, int y) { return y; }, [] (int x, int) { return size - 1 - x; });
    else
        remap (
            picture, [] (int, int y) { return size - 1 - y; }, [] (int x, int) { return x; });
}

void blur (juce::Image& picture)
{
    const GaussianBlurKernel kernel (blurKernelSize);
    juce::Graphics (picture).drawImageAt (kernel.apply (picture), 0, 0);
}
} // namespace tarnavel

/*
 * Paints the shown picture stretched over a 256 x 256 square under the pixel lock, then draws the
 * start and end markers over it as small circles.
 */
#include "ZorvImageComponent.h"

namespace
{
void drawMarker (juce::Graphics& g, int32_t index, juce::Colour colour)
{
    // Example: index 300 gives the pixel (44, 1); the circle has a diameter of 4 and is centred on
    // that point.
    const float x = (float) (index % 256), y = (float) (index / 256);
    g.setColour (colour);
    g.drawEllipse (x - 2.0f, y - 2.0f, 4.0f, 4.0f, 2.0f);
}
} // namespace

ZorvImageComponent::ZorvImageComponent() { setMouseClickGrabsKeyboardFocus (false); }

ZorvImageComponent::~ZorvImageComponent() = default;

void ZorvImageComponent::setShownPicture (juce::Image picture)
{
    // Only the pixel data pointers are compared, so a new handle to the same pixels leaves
    // shownPicture as it is.
    if (picture.getPixelData() != shownPicture.getPixelData())
        shownPicture = picture;
}

void ZorvImageComponent::paint (juce::Graphics& g)
{
    // Nearest neighbour, and a fill of whole pixels: a zoomed picture keeps its pixels crisp to the edges.
    if (shownPicture.isValid())
    {
        const juce::ScopedLock reading (*pixelLock);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        // The scale maps the picture onto 256 x 256 whatever its size; a 128 x 128 picture is
        // drawn at twice its size.
        g.setFillType (
            juce::FillType (shownPicture, juce::AffineTransform::scale (256.0f / (float) shownPicture.getWidth(),
                                                                        256.0f / (float) shownPicture.getHeight())));
        g.fillRect (0, 0, 256, 256);
    }

    drawMarker (g, startMarker, juce::Colours::green);
    drawMarker (g, endMarker, juce::Colours::red);
}

/*
 * Holds a transparent 256 by 256 ARGB image of the brush footprint and paints it unscaled at the
 * component's origin.
 */
#include "CursorComponent.h"

CursorComponent::CursorComponent() : cursorImage (juce::Image::ARGB, 256, 256, true)
{
    setMouseClickGrabsKeyboardFocus (false);
}

CursorComponent::~CursorComponent() = default;

void CursorComponent::paint (juce::Graphics& g)
{
    // Nearest neighbour, as the pictures under it.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (cursorImage, 0, 0, 256, 256, 0, 0, 256, 256);
}

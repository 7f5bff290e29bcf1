/*
 * Loads the logo picture from compiled-in data through the image cache when constructed, and
 * paints it centred on whole pixels whatever the button's hover or press state.
 */
#include "ZorvButton.h"

#include "TarnavelBinaryData.h"
#include "WholePixelPlacement.h"

ZorvButton::ZorvButton()
    : juce::Button ({}),
      logo (juce::ImageCache::getFromMemory (TarnavelBinaryData::logo_png, TarnavelBinaryData::logo_pngSize))
{
}

ZorvButton::~ZorvButton() = default;

void ZorvButton::paintButton (juce::Graphics& g, bool, bool)
{
    drawImageOnWholePixels (g, logo, getLocalBounds(), juce::RectanglePlacement::centred);
}

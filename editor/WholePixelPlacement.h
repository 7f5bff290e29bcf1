#pragma once

#include <juce_graphics/juce_graphics.h>

// Draws an image placed within a rectangle with its position and size taken to the nearest whole pixel, so
// that an unscaled image lands on pixel boundaries and a scaled one has crisp edges.
inline void drawImageOnWholePixels (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> target,
                                    juce::RectanglePlacement placement)
{
    if (! image.isValid())
        return;

    const auto placed = placement.appliedTo (image.getBounds().toDouble(), target.toDouble());
    const int w = juce::roundToInt (placed.getWidth()), h = juce::roundToInt (placed.getHeight());
    if (w > 0 && h > 0)
        g.drawImage (image, juce::roundToInt (placed.getX()), juce::roundToInt (placed.getY()), w, h, 0, 0,
                     image.getWidth(), image.getHeight());
}

#pragma once

#include <juce_graphics/juce_graphics.h>

// The whole pixels a dab at (x, y) with radius r can touch, in every shape: its footprint (a one-pixel line
// reaches half a pixel to either side) widened by one pixel for the edges the renderer smooths.
inline juce::Rectangle<int> dabArea (float x, float y, float r)
{
    const auto reach = juce::jmax (r, 1.0f) + 1.0f;
    return juce::Rectangle<float> (x - reach, y - reach, 2.0f * reach, 2.0f * reach).getSmallestIntegerContainer();
}

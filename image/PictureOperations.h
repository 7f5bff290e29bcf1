#pragma once

#include <juce_graphics/juce_graphics.h>

// Whole-picture transformations of a 256 x 256 picture, in place. S is the picture before, T after.
namespace tarnavel
{
void invertColours (juce::Image& picture);          // each of R, G, B becomes 255 - value
void invertBrightness (juce::Image& picture);       // HSB brightness v becomes 1 - v, hue and saturation kept
void flipVertically (juce::Image& picture);         // T(x, y) = S(x, 255 - y)
void flipHorizontally (juce::Image& picture);       // T(x, y) = S(255 - x, y)
void mirrorTopHalf (juce::Image& picture);          // row 255 - r = row r for r = 0..127
void mirrorLeftHalf (juce::Image& picture);         // column 255 - c = column c for c = 0..127
void swapHalvesVertically (juce::Image& picture);   // T(x, y) = S(x, (y + 128) mod 256)
void swapHalvesHorizontally (juce::Image& picture); // T(x, y) = S((x + 128) mod 256, y)
void doubleVertically (juce::Image& picture);       // squeezed into the top half, mirrored into the bottom half
void doubleHorizontally (juce::Image& picture);     // squeezed into the left half, mirrored into the right half
void rotate (juce::Image& picture, bool clockwise); // clockwise: T(255 - y, x) = S(x, y)
void blur (juce::Image& picture);                   // the Gaussian blur of 9 half-kernel weights
} // namespace tarnavel

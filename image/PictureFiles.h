#pragma once

#include <juce_graphics/juce_graphics.h>

// Image files read into pictures and pictures written out as PNG files.
namespace tarnavel
{
// The image in a PNG, JPEG or GIF file, through the framework's image cache; a null image when it cannot be read.
juce::Image readImageFile (const juce::File& file);

// Replaces the file with the picture as PNG, only once it is completely written. True when it was.
bool writePngFile (const juce::Image& picture, const juce::File& file);
} // namespace tarnavel

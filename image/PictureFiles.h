#pragma once

#include <juce_graphics/juce_graphics.h>

// Image files read into pictures and pictures written out as PNG files. Problems are phrased to follow the
// file's name, as WholeFile.h says.
namespace tarnavel
{
struct ImageFileRead
{
    juce::Image image; // null when the file gave none
    juce::Result problem = juce::Result::ok();
    bool refused = false; // missing, not a regular file or past a limit: nothing was decoded
};

// The image in a PNG, JPEG or GIF file, through the framework's image cache. A file that decodes to nothing
// gives a null image and the problem "is not a readable image".
ImageFileRead readImageFile (const juce::File& file);

// The problem of a picture past maximumPicturePixels.
juce::String tooManyPixels();

// Replaces the file with the picture as PNG, only once it is completely written.
juce::Result writePngFile (const juce::Image& picture, const juce::File& file);
} // namespace tarnavel

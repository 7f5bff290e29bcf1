#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>

namespace tarnavel
{
// Whether the bytes are what the framework's image reader takes for GIF data (it tests PNG and JPEG first).
bool looksLikeGif (const uint8_t* data, size_t size) noexcept;

struct DecodedGif
{
    juce::Image image;
    bool tooManyPixels = false; // the image has more than maximumPicturePixels: it was not decoded
};

// The first image of a GIF file, as the framework's GIF reader gives it: its own size, ARGB when the
// file names a transparent colour and RGB otherwise, pixels missing from a short file black.
// Our own reader: the framework's trusts the file's code size and codes, and writes out of bounds on bad ones.
// A file without an image, or one of too many pixels, gives a null image.
DecodedGif decodeGif (const uint8_t* data, size_t size);
} // namespace tarnavel

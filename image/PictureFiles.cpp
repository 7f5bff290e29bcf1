/*
 * Reads image files within the byte limit and writes pictures as PNG. Reading checks PNG and JPEG
 * bytes with checkDecoding before the framework decodes them, sends GIF data to decodeGif, and
 * shares decoded images through ImageCache keyed by the file's hashCode64. Writing encodes the
 * whole PNG in memory before replaceFileContents touches the file.
 */
#include "PictureFiles.h"

#include "FileLimits.h"
#include "FileReplacement.h"
#include "GifDecoder.h"
#include "ImageFileCheck.h"
#include "WholeFile.h"

namespace tarnavel
{
namespace
{
// Wraps an image that was attempted, not refused: a null one carries the problem.
ImageFileRead decoded (const juce::Image& image)
{
    return { image, image.isValid() ? juce::Result::ok() : juce::Result::fail ("is not a readable image"), false };
}
} // namespace

juce::String tooManyPixels() { return "has more than " + juce::String (maximumPicturePixels) + " pixels"; }

// As ImageCache::getFromFile goes, from bytes read once within the size limit; GIF data is read by our own reader.
ImageFileRead readImageFile (const juce::File& file)
{
    juce::MemoryBlock data;
    if (const auto read = readWholeFile (file, maximumPictureFileBytes, data); read.failed())
        return { {}, read, true };

    const auto* bytes = static_cast<const uint8_t*> (data.getData());
    const auto gif = looksLikeGif (bytes, data.getSize());
    if (! gif)
    {
        // Data that is neither PNG nor JPEG comes back as decodes and is left to loadFrom.
        const auto check = checkDecoding (data);
        if (check == DecodeCheck::tooManyPixels)
            return { {}, juce::Result::fail (tooManyPixels()), true };
        if (check == DecodeCheck::fails)
            return decoded ({});
    }

    const auto hashCode = file.hashCode64();
    // Looked up only after the check, so a cached image is never returned for bytes that now fail
    // it.
    if (auto cached = juce::ImageCache::getFromHashCode (hashCode); cached.isValid())
        return decoded (cached);

    juce::Image image;
    if (gif)
    {
        auto decodedGif = decodeGif (bytes, data.getSize());
        if (decodedGif.tooManyPixels)
            return { {}, juce::Result::fail (tooManyPixels()), true };
        image = decodedGif.image;
    }
    else
    {
        image = juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());
    }
    juce::ImageCache::addImageToCache (image, hashCode);
    return decoded (image);
}

juce::Result writePngFile (const juce::Image& picture, const juce::File& file)
{
    juce::MemoryOutputStream png;
    if (! juce::PNGImageFormat().writeImageToStream (picture, png))
        return juce::Result::fail ("could not be written (the picture did not encode)");
    return replaceFileContents (file, png.getMemoryBlock());
}
} // namespace tarnavel

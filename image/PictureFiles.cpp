#include "PictureFiles.h"

#include "FileReplacement.h"
#include "GifDecoder.h"
#include "ImageFileCheck.h"

namespace tarnavel
{
namespace
{
bool holdsGif (const juce::File& file)
{
    uint8_t head[4] = {};
    juce::FileInputStream in (file);
    return in.openedOk() && in.read (head, sizeof (head)) == (int) sizeof (head) && looksLikeGif (head, sizeof (head));
}
} // namespace

// As ImageCache::getFromFile goes, but GIF data is read by our own reader.
juce::Image readImageFile (const juce::File& file)
{
    if (! holdsGif (file))
        return decodesSafely (file) ? juce::ImageCache::getFromFile (file) : juce::Image();

    const auto hashCode = file.hashCode64();
    if (auto cached = juce::ImageCache::getFromHashCode (hashCode); cached.isValid())
        return cached;

    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return {};
    auto image = decodeGif (static_cast<const uint8_t*> (data.getData()), data.getSize());
    juce::ImageCache::addImageToCache (image, hashCode);
    return image;
}

bool writePngFile (const juce::Image& picture, const juce::File& file)
{
    juce::MemoryOutputStream png;
    return juce::PNGImageFormat().writeImageToStream (picture, png) && replaceFileContents (file, png.getMemoryBlock());
}
} // namespace tarnavel

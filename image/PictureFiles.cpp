#include "FileReplacement.h"
#include "GifDecoder.h"
#include "ImageFileCheck.h"
#include "RegularFile.h"
#include "plugin/TarnavelPlugin.h"

// Image files into a picture, and a picture out to a PNG file.
namespace
{
bool holdsGif (const juce::File& file)
{
    uint8_t head[4] = {};
    juce::FileInputStream in (file);
    return in.openedOk() && in.read (head, sizeof (head)) == (int) sizeof (head) && tarnavel::looksLikeGif (head, sizeof (head));
}

// Through the framework's image cache as ImageCache::getFromFile goes, but GIF data is read by our own reader.
juce::Image readImageFile (const juce::File& file)
{
    if (! holdsGif (file))
        return tarnavel::decodesSafely (file) ? juce::ImageCache::getFromFile (file) : juce::Image();

    const auto hashCode = file.hashCode64();
    if (auto cached = juce::ImageCache::getFromHashCode (hashCode); cached.isValid())
        return cached;

    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return {};
    auto image = tarnavel::decodeGif (static_cast<const uint8_t*> (data.getData()), data.getSize());
    juce::ImageCache::addImageToCache (image, hashCode);
    return image;
}
} // namespace

void TarnavelPlugin::loadPictureFile (int picture, const juce::File& file)
{
    if ((picture != 0 && picture != 1) || ! tarnavel::isRegularFile (file))
        return;

    // Decoded and drawn away from the audio thread, then published. A file that cannot be decoded gives a null
    // image: the picture then becomes black.
    const juce::ScopedLock writing (pictureWriteLock);
    auto& source = picture == 0 ? sourceImage1 : sourceImage2;
    source = readImageFile (file).convertedToFormat (juce::Image::RGB);

    recordPictureFileName (picture, file.getFileName());

    juce::Image drawn (getPicture (picture).getFormat(), pictureSize, pictureSize, false);
    {
        juce::Graphics g (drawn);
        g.fillAll (juce::Colours::black);
        g.drawImageWithin (source, 0, 0, pictureSize, pictureSize, juce::RectanglePlacement::stretchToFit);
    }

    publishPicture (picture, drawn);
    sendChangeMessage();
}

void TarnavelPlugin::savePictureAsPng (int picture, const juce::File& file)
{
    if (picture != 0 && picture != 1)
        return;

    writePictureAsPng (picture, file);
    recordPictureFileName (picture, file.getFileName());
}

bool TarnavelPlugin::writePictureAsPng (int picture, const juce::File& file) const
{
    juce::MemoryOutputStream png;
    return juce::PNGImageFormat().writeImageToStream (getPicture (picture), png)
        && tarnavel::replaceFileContents (file, png.getMemoryBlock());
}

void TarnavelPlugin::recordPictureFileName (int picture, const juce::String& name)
{
    auto& program = programs[(size_t) currentProgramIndex];
    (picture == 0 ? program.image1 : program.image2) = name;
}

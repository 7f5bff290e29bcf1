/*
 * Holds the two pictures and keeps the engine's tables in step with them. Every change of pixels
 * runs under pictureWriteLock; publishPicture copies finished pixels into the shared picture,
 * fills the engine's spare tables and swaps them in under the callback lock, so the audio thread
 * sees whole tables only. tablesFollowPixels records whether a picture's tables were converted
 * from its current pixels, which region conversion relies on.
 */
#include "PictureStore.h"

#include "PictureFiles.h"
#include "WaveFiles.h"
#include "WaveMapping.h"
#include "engine/PictureConversion.h"

#include <cstring>

namespace tarnavel
{
namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
// Opaque grey 127: brightness converts to about 0, while hue and saturation, with no colour,
// convert to -1.
const juce::Colour startGrey { 0xff7f7f7f };

juce::Image makeGreyPicture()
{
    juce::Image picture (juce::Image::RGB, PictureStore::pictureSize, PictureStore::pictureSize, true);
    juce::Graphics (picture).fillAll (startGrey);
    return picture;
}
} // namespace

PictureStore::PictureStore (Engine& engineToFeed, const juce::CriticalSection& lockOfEachBlock)
    : engine (engineToFeed),
      callbackLock (lockOfEachBlock),
      picture1 (makeGreyPicture()),
      picture2 (makeGreyPicture())
{
}

// Index -1 converts both pictures; any other index but 0 or 1 converts none. It writes straight
// into the engine's live tables rather than the spare ones.
void PictureStore::convertPicture (int picture)
{
    const juce::ScopedLock writing (pictureWriteLock);
    const auto convertOne = [this] (int k)
    {
        const juce::Image::BitmapData pixels (getPicture (k), juce::Image::BitmapData::readOnly);
        convertPixels (pixels.data, pixels.lineStride, pixels.pixelStride, engine.pictureTables (k));
        tablesFollowPixels[k] = true;
    };

    if (picture == 0 || picture == -1)
        convertOne (0);
    if (picture == 1 || picture == -1)
        convertOne (1);
}

void PictureStore::convertPictureRegion (int picture, juce::Rectangle<int> area)
{
    if (! isPicture (picture))
        return;

    const juce::ScopedLock writing (pictureWriteLock);
    // After a wave load the tables no longer match the pixels, so a region change converts the
    // whole picture and the tables follow its pixels again.
    if (! tablesFollowPixels[picture])
        area = getPicture (picture).getBounds();
    const juce::Image::BitmapData pixels (getPicture (picture), juce::Image::BitmapData::readOnly);
    convertPixelRegion (pixels.data, pixels.lineStride, pixels.pixelStride, engine.pictureTables (picture), area.getX(),
                        area.getY(), area.getRight(), area.getBottom());
    tablesFollowPixels[picture] = true;
}

void PictureStore::changePicture (int picture, const std::function<void (juce::Image&)>& change)
{
    if (! isPicture (picture))
        return;

    const juce::ScopedLock writing (pictureWriteLock);
    // The change works on a copy; the shared picture only receives its finished result.
    auto copy = getPicture (picture).createCopy();
    change (copy);
    publishPicture (picture, copy);
}

void PictureStore::publishPicture (int picture, const juce::Image& pixels, NewTables tables)
{
    auto shared = getPicture (picture);
    // In the shared picture's own layout, so that publishing is a plain copy of rows.
    const auto source = pixels.getFormat() == shared.getFormat() ? pixels
                                                                 : pixels.convertedToFormat (shared.getFormat());
    // A picture of another size is dropped: neither pixels nor tables change.
    if (source.getBounds() != shared.getBounds())
        return;

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    if (tables == NewTables::fromPixels)
        convertPixels (from.data, from.lineStride, from.pixelStride, engine.spareTables (picture));

    // The audio thread never reads pixels: they are copied without the callback lock.
    {
        const juce::Image::BitmapData to (shared, juce::Image::BitmapData::writeOnly);
        const auto rowBytes = (size_t) to.width * (size_t) to.pixelStride;
        for (int y = 0; y < to.height; ++y)
            std::memcpy (to.getLinePointer (y), from.getLinePointer (y), rowBytes);
    }

    // The tables it reads change in one step, between two blocks.
    if (tables != NewTables::none)
    {
        const juce::ScopedLock publishing (callbackLock);
        engine.publishSpareTables (picture);
    }
    // alreadyInSpare and none both leave tables that were not converted from these pixels, so the
    // next region conversion takes the whole picture.
    tablesFollowPixels[picture] = tables == NewTables::fromPixels;
}

PictureLoad PictureStore::loadPictureFile (int picture, const juce::File& file)
{
    if (! isPicture (picture))
        return { false, juce::Result::fail ("has no picture to go into") };

    // Decoded away from the audio thread, drawn and published.
    const auto read = readImageFile (file);
    if (read.refused)
        return { false, read.problem };

    const juce::ScopedLock writing (pictureWriteLock);
    const auto source = read.image.convertedToFormat (juce::Image::RGB);
    juce::Image drawn (getPicture (picture).getFormat(), pictureSize, pictureSize, false);
    {
        juce::Graphics g (drawn);
        g.fillAll (juce::Colours::black);
        // Stretched to the full square whatever its proportions, over black.
        g.drawImageWithin (source, 0, 0, pictureSize, pictureSize, juce::RectanglePlacement::stretchToFit);
    }

    publishPicture (picture, drawn);
    return { true, read.problem };
}

PictureLoad PictureStore::loadWaveFile (int picture, const juce::File& file)
{
    if (! isPicture (picture))
        return { false, juce::Result::fail ("has no picture to go into") };

    auto problem = juce::Result::ok();
    const auto samples = readWaveTable (file, problem);
    if (! samples)
        return { false, problem };

    const juce::ScopedLock writing (pictureWriteLock);
    // A wave sets brightness only: hue and saturation are carried over from the live tables, and
    // the pixels become grey levels of the samples.
    const auto& live = engine.pictureTables (picture);
    auto& spare = engine.spareTables (picture);
    juce::Image grey (getPicture (picture).getFormat(), pictureSize, pictureSize, false);
    {
        const juce::Image::BitmapData pixels (grey, juce::Image::BitmapData::writeOnly);
        for (int i = 0; i < tableSize; ++i)
        {
            const float v = limitedSample ((*samples)[(size_t) i]);
            spare.brightness[i].store (v, relaxed);
            spare.hue[i].store (live.hue[i].load (relaxed), relaxed);
            spare.saturation[i].store (live.saturation[i].load (relaxed), relaxed);
            const auto g = greyLevel (v);
            // Pixel (i & 255, i >> 8), the same layout convertPixels reads.
            pixels.setPixelColour (i & 255, i >> 8, juce::Colour (g, g, g));
        }
    }
    // Converting these grey pixels would give hue and saturation -1 and replace the samples with
    // values read back from grey pixels, so the filled spare tables go out as they are.
    publishPicture (picture, grey, NewTables::alreadyInSpare);
    return { true, juce::Result::ok() };
}

juce::Result PictureStore::savePictureAsPng (int picture, const juce::File& file) const
{
    if (! isPicture (picture))
        return juce::Result::fail ("has no picture to come from");

    // A copy taken whole under the write lock: never half of a dab or a restore.
    juce::Image pixels;
    {
        const juce::ScopedLock writing (pictureWriteLock);
        pixels = getPicture (picture).createCopy();
    }
    // Encoding and writing happen after the lock is released, on this copy.
    return writePngFile (pixels, file);
}

juce::Result PictureStore::savePictureAsWav (int picture, const juce::File& file) const
{
    if (! isPicture (picture))
        return juce::Result::fail ("has no picture to come from");

    std::vector<float> table ((size_t) tableSize);
    const auto& brightness = engine.pictureTables (picture).brightness;
    for (int i = 0; i < tableSize; ++i)
        table[(size_t) i] = brightness[i].load (relaxed);
    return writeWaveFile (table, file);
}
} // namespace tarnavel

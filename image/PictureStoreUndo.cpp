/*
 * Reads what undo and redo need from a picture and puts a step back. The two readers take the
 * write lock, so they never see a picture or its tables halfway through a change. restorePicture
 * takes the same lock and then takes one of two paths. A picture-sized area is published with its
 * tables in one step; a smaller area has its rows copied into the shared image and is then
 * converted as a dab is. A tables vector holds brightness, hue and saturation one after another,
 * each tableLength values long.
 */
#include "PictureStore.h"

#include <cstring>

// What undo and redo read from the pictures and how they put a step back.
namespace tarnavel
{
namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr size_t tableLength = (size_t) tableSize;

// Copies the overlap of two bitmaps row by row, because their line strides may differ; a row's
// byte count uses the target's pixel stride, so both must share a format. For example, a 10 x 4
// source and an 8 x 6 target give 4 rows of 8 pixels each.
void copyRows (const juce::Image::BitmapData& from, const juce::Image::BitmapData& to)
{
    const auto rowBytes = (size_t) juce::jmin (from.width, to.width) * (size_t) to.pixelStride;
    for (int y = 0; y < juce::jmin (from.height, to.height); ++y)
        std::memcpy (to.getLinePointer (y), from.getLinePointer (y), rowBytes);
}
} // namespace

juce::Image PictureStore::copyPictureArea (int picture, juce::Rectangle<int> area) const
{
    const juce::ScopedLock writing (pictureWriteLock);
    // getClippedImage shares the picture's pixels, so createCopy makes the undo copy independent
    // of later painting.
    return getPicture (picture).getClippedImage (area).createCopy();
}

std::vector<float> PictureStore::tablesUnlessConverted (int picture) const
{
    const juce::ScopedLock writing (pictureWriteLock);
    // An empty vector means restoring the pixels alone rebuilds the right tables by converting
    // them; a bad index gives the same.
    if (! isPicture (picture) || tablesFollowPixels[picture])
        return {};

    const auto& live = engine.pictureTables (picture);
    // Packed as [brightness | hue | saturation], the layout restorePicture expects.
    std::vector<float> tables (3 * tableLength);
    for (size_t i = 0; i < tableLength; ++i)
    {
        tables[i] = live.brightness[i].load (relaxed);
        tables[tableLength + i] = live.hue[i].load (relaxed);
        tables[2 * tableLength + i] = live.saturation[i].load (relaxed);
    }
    return tables;
}

bool PictureStore::restorePicture (int picture, const juce::Image& pixels, juce::Point<int> at,
                                   const std::vector<float>& tables)
{
    if (! isPicture (picture))
        return false;

    const juce::ScopedLock writing (pictureWriteLock);
    auto shared = getPicture (picture);
    // The pixels are placed at `at` and clipped to the picture: 10 x 10 pixels at (250, 250) on a
    // 256 x 256 picture give a 6 x 6 area.
    const auto area = (pixels.getBounds() + at).getIntersection (shared.getBounds());
    if (area.isEmpty())
        return false;

    if (area == shared.getBounds())
    {
        // A whole picture: published with its tables in one step, as the operations publish theirs.
        if (tables.size() != 3 * tableLength)
        {
            // Any other size, such as the empty vector tablesUnlessConverted gives, means the
            // tables are converted from these pixels.
            publishPicture (picture, pixels);
        }
        else
        {
            // The saved tables go into the spare tables first, so publishPicture makes them live
            // together with the pixels.
            auto& spare = engine.spareTables (picture);
            for (size_t i = 0; i < tableLength; ++i)
            {
                spare.brightness[i].store (tables[i], relaxed);
                spare.hue[i].store (tables[tableLength + i], relaxed);
                spare.saturation[i].store (tables[2 * tableLength + i], relaxed);
            }
            publishPicture (picture, pixels, NewTables::alreadyInSpare);
        }
        return true;
    }

    // A stroke's area: its pixels back in place and converted, as a dab is.
    const auto source = pixels.getFormat() == shared.getFormat() ? pixels
                                                                 : pixels.convertedToFormat (shared.getFormat());
    // The source now has the picture's format, so its raw bytes can be copied as they are.
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (shared, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                      juce::Image::BitmapData::writeOnly);
    copyRows (from, to);
    convertPictureRegion (picture, area);
    return true;
}
} // namespace tarnavel

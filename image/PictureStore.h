#pragma once

#include "engine/Engine.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarnavel
{
// How a picture load went. Problems are phrased to follow the file's name ("is not a readable image").
struct PictureLoad
{
    bool changed = false; // the picture and its tables now come from the file
    juce::Result problem = juce::Result::ok();
};

// The instrument's two 256 x 256 pictures and the engine tables made from them. Picture 0 is picture 1
// (oscillator 1), 1 is picture 2. Whole-picture changes are made on copies and converted into the engine's
// spare tables; the audio thread's lock is held only to make those tables live.
class PictureStore
{
public:
    static constexpr int pictureSize = 256;
    static constexpr bool isPicture (int picture) noexcept { return picture == 0 || picture == 1; }

    // callbackLock is the lock the audio thread holds for each block.
    PictureStore (Engine& engine, const juce::CriticalSection& callbackLock);

    juce::Image getPicture (int picture) const { return picture == 0 ? picture1 : picture2; }

    // Rebuilds the tables of picture 0, 1, or both (-1) from the current pixels, in place (as painting does).
    void convertPicture (int picture);

    // The same for the pixels of one area of a picture (a dab's). The tables then hold what converting the whole
    // picture gives: where they did not follow the pixels (the unconverted grey of a new instance, a wave's
    // table), the whole picture is converted.
    void convertPictureRegion (int picture, juce::Rectangle<int> area);

    // Runs `change` on a copy of the picture and publishes the result with its tables. Results are the same
    // bits as changing the picture in place and converting it.
    void changePicture (int picture, const std::function<void (juce::Image&)>& change);

    // Loads an image file (png, jpg, gif) into a picture. Nothing changes for a bad index, or a file that is
    // missing, not a regular file, or past a limit (FileLimits.h). A file that cannot be decoded makes the
    // picture black, and says so.
    PictureLoad loadPictureFile (int picture, const juce::File& file);

    // A wave file (checkWaveFile) becomes the picture's brightness table and a grey picture; hue and saturation
    // stay. Any other file changes nothing.
    PictureLoad loadWaveFile (int picture, const juce::File& file);

    // The saves replace the target only after a complete write.
    juce::Result savePictureAsPng (int picture, const juce::File& file) const;
    juce::Result savePictureAsWav (int picture, const juce::File& file) const;

    // For undo and redo: a copy of an area of a picture; the live tables (brightness, hue, saturation) when they
    // are not the pixels' conversion, else nothing; and putting pixels (and such tables) back, published as every
    // picture change is: a whole picture with its tables in one step, an area converted as a dab is. Gives
    // false when nothing was put back.
    juce::Image copyPictureArea (int picture, juce::Rectangle<int> area) const;
    std::vector<float> tablesUnlessConverted (int picture) const;
    bool restorePicture (int picture, const juce::Image& pixels, juce::Point<int> at, const std::vector<float>& tables);

    // Publishes new pixels of a picture and, with them, new tables: converted from the pixels into the spare
    // tables, already written there by the caller, or none (the live tables stay). The caller holds writeLock().
    enum class NewTables
    {
        fromPixels,
        alreadyInSpare,
        none
    };
    void publishPicture (int picture, const juce::Image& pixels, NewTables tables = NewTables::fromPixels);

    // One writer of pictures and tables at a time (the message thread, a host's thread restoring a state), and
    // a state save reads the pixels under it too; the audio thread never takes it.
    const juce::CriticalSection& writeLock() const noexcept { return pictureWriteLock; }

private:
    Engine& engine;
    const juce::CriticalSection& callbackLock;
    juce::CriticalSection pictureWriteLock;
    juce::Image picture1, picture2;
    // Per picture, whether its live tables are its pixels' conversion; written under pictureWriteLock.
    bool tablesFollowPixels[2] { false, false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PictureStore)
};
} // namespace tarnavel

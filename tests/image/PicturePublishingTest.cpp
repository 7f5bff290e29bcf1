// Whole-picture changes are made on copies and then published: the pictures the editor's views share stay the
// same objects, and the tables the oscillators read are those of the new pixels, whichever set is live.
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testpictures;

namespace
{
// Copies all three per-pixel tables of one picture out of the engine into plain vectors, so that
// two snapshots compare with the defaulted ==.
struct Tables
{
    std::vector<float> brightness, hue, saturation;
    bool operator== (const Tables&) const = default;
};

// Each table element is atomic. Building a vector from its range loads each value as a float.
Tables liveTables (const TarnavelPlugin& plugin, int picture)
{
    const auto& t = plugin.getEngine().pictureTables (picture);
    return { { std::begin (t.brightness), std::end (t.brightness) },
             { std::begin (t.hue), std::end (t.hue) },
             { std::begin (t.saturation), std::end (t.saturation) } };
}

// The tables of a picture's pixels, converted in place on an instance of their own.
Tables tablesOfPixels (const juce::Image& picture)
{
    // The expected tables come from a separate instance. It has had no earlier changes, so the
    // reference does not depend on which table set the plug-in under test has live.
    auto fresh = makePlugin();
    juce::Graphics (fresh->getPicture (0)).drawImageAt (picture, 0, 0);
    fresh->convertPicture (0);
    return liveTables (*fresh, 0);
}

// Serialised state from another instance with patterns 7 and 8. The restored-state change replays
// it.
juce::MemoryBlock stateWithPatterns()
{
    auto source = makePlugin();
    fillPattern (source->getPicture (0), 7);
    fillPattern (source->getPicture (1), 8);
    juce::MemoryBlock state;
    source->getStateInformation (state);
    return state;
}
} // namespace

TEST (PicturePublishing, ChangesLandInTheSharedPicturesWithTheirTables)
{
    auto plugin = makePlugin();
    fillPattern (plugin->getPicture (0), 5);
    fillPattern (plugin->getPicture (1), 6);
    plugin->convertPicture (-1);
    // The pixel buffers' addresses are recorded here. Every change must keep the same Image
    // objects, because the views hold those.
    const void* shared[] = { plugin->getPicture (0).getPixelData(), plugin->getPicture (1).getPixelData() };

    const auto png =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("publish", ".png");
    {
        // A 40 by 30 image, whose size differs from the plug-in's pictures.
        juce::Image image (juce::Image::RGB, 40, 30, true);
        fillPattern (image, 9);
        juce::FileOutputStream out (png);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    const auto state = stateWithPatterns();

    const std::pair<const char*, std::function<void (TarnavelPlugin&)>> changes[] = {
        { "flip", [] (TarnavelPlugin& p) { p.flipPicture (0, true); } },
        { "blur", [] (TarnavelPlugin& p) { p.blurPicture (1); } },
        { "quarter turn", [] (TarnavelPlugin& p) { p.rotatePicture (0, false); } },
        { "brightness inversion", [] (TarnavelPlugin& p) { p.invertPictureBrightness (1); } },
        { "restored state",
          [&state] (TarnavelPlugin& p) { p.setStateInformation (state.getData(), (int) state.getSize()); } },
        { "image file", [&png] (TarnavelPlugin& p) { p.loadPictureFile (0, png); } },
        { "halves swapped", [] (TarnavelPlugin& p) { p.swapPictureHalvesHorizontally (0); } },
    };

    // Changes are applied one after another to the same plug-in, so each change starts from the
    // previous one's result.
    for (const auto& [name, change] : changes)
    {
        SCOPED_TRACE (name);
        change (*plugin);
        // Both pictures are checked after each change, including the one the change did not
        // target.
        for (int k = 0; k < 2; ++k)
        {
            EXPECT_EQ (plugin->getPicture (k).getPixelData(), shared[k]) << "the views would show an old picture";
            EXPECT_TRUE (liveTables (*plugin, k) == tablesOfPixels (plugin->getPicture (k))) << "picture " << k + 1;
        }
    }
    png.deleteFile();
}

TEST (PicturePublishing, AWaveKeepsTheHueAndSaturationOfTheLatestPicture)
{
    auto plugin = makePlugin();
    fillPattern (plugin->getPicture (0), 3);
    plugin->convertPicture (0);
    // Two published changes, so that both sets of tables have held a picture.
    plugin->flipPicture (0, true);
    plugin->invertPictureColours (0);
    const auto before = liveTables (*plugin, 0);

    const auto wave =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("publish", ".wav");
    plugin->savePictureAsWav (1, wave); // picture 2's unconverted table: all zeros
    // Loading the wave into picture index 0 is expected to replace only its brightness table.
    plugin->loadWaveFile (0, wave);
    wave.deleteFile();
    // Removes the PNG named after the wave that the test expects in the plug-in's pictures folder.
    juce::File (plugin->getPicturesFolder()).getChildFile (wave.getFileName() + ".png").deleteFile();

    const auto after = liveTables (*plugin, 0);
    // This is the all-zero table saved from picture index 1.
    EXPECT_EQ (after.brightness, std::vector<float> (65536, 0.0f));
    EXPECT_EQ (after.hue, before.hue);
    EXPECT_EQ (after.saturation, before.saturation);
}

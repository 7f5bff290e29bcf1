#include "tests/image/TestPictures.h"
#include "tests/state/StateBytes.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/UniqueTempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace testpictures;
using namespace statebytes;

namespace
{
// The TVLImages folder beside this test program, made for one test and removed after it. The tests of
// this program never run at the same time (they share the folder).
class PicturesFolder : public ::testing::Test
{
protected:
    const juce::File folder =
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("TVLImages");

    void SetUp() override
    {
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
    }
    void TearDown() override { folder.deleteRecursively(); }

    void writePicture (const char* name, juce::Colour colour) const
    {
        writePictureTo (folder.getChildFile (name), colour);
    }

    static void writePictureTo (const juce::File& file, juce::Colour colour)
    {
        juce::Image image (juce::Image::RGB, 8, 8, true);
        juce::Graphics (image).fillAll (colour);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }

    // A state in the older form naming the same picture file for both pictures.
    static Bytes olderFormNaming (const juce::String& name)
    {
        return xmlBlock (("<MYPLUGINSETTINGS P0.image1=\"" + name + "\" P0.image2=\"" + name + "\"/>").toStdString());
    }

    // A bank file as a host writes it: a 160-byte header the plug-in never reads, then the state.
    void writeDefaultFile (const Bytes& state) const
    {
        Bytes file (160, 0);
        std::memcpy (file.data(), "CcnK", 4);
        file.insert (file.end(), state.begin(), state.end());
        ASSERT_TRUE (folder.getChildFile ("default.fxb").replaceWithData (file.data(), file.size()));
    }
};
// The user's own pictures folder for one test: Tarnavel/Pictures in an $XDG_DATA_HOME of its own.
struct UserPictures
{
    const juce::File dataHome = uniqueTempFile ("tarnavel-data");
    const ScopedEnvironment variable { "XDG_DATA_HOME", dataHome.getFullPathName() };
    const juce::File folder = dataHome.getChildFile ("Tarnavel").getChildFile ("Pictures");
    ~UserPictures() { dataHome.deleteRecursively(); }
};

constexpr uint32_t startGrey = 0x7f7f7fu;
} // namespace

TEST_F (PicturesFolder, OlderFormFillsTheRecordAndLoadsItsPicturesByName)
{
    writePicture ("one.png", juce::Colours::red);
    writePicture ("two.png", juce::Colours::blue);
    auto plugin = makePlugin();
    ChangeCounter changes (*plugin);

    const std::string text =
        R"(<MYPLUGINSETTINGS P0.17="0.25" p0.0="0.5" P0.progname="Old" P0.image1="one.png" P0.IMAGE2="two.png" P1.17="0.75"/>)";
    const auto block = xmlBlock (text);
    plugin->setStateInformation (block.data(), (int) block.size());

    EXPECT_EQ (plugin->getParameter (17), 0.25f);
    EXPECT_EQ (plugin->getParameter (0), 0.5f);
    EXPECT_EQ (plugin->getParameter (1), 0.01f);
    EXPECT_EQ (plugin->getProgram().value (17), 0.25f);
    EXPECT_EQ (plugin->getProgramName (0), "Old");
    EXPECT_EQ (pixelAt (plugin->getPicture (0), 100, 100), 0xff0000u);
    EXPECT_EQ (pixelAt (plugin->getPicture (1), 100, 100), 0x0000ffu);
    EXPECT_FLOAT_EQ (plugin->getEngine().pictureTables (1).hue[100 + 256 * 100].load(), 1.0f / 3.0f);
    EXPECT_EQ (changes.count, 1);
}

TEST_F (PicturesFolder, DefaultFileOf160BytesAppliesNothing)
{
    writeDefaultFile ({});
    auto plugin = makePlugin();
    folder.getChildFile ("default.fxb").deleteFile();

    juce::MemoryBlock withFile, without;
    plugin->getStateInformation (withFile);
    makePlugin()->getStateInformation (without);
    EXPECT_EQ (withFile, without);
}

TEST_F (PicturesFolder, DefaultFileTooLargeForAnIntSizeIsIgnored)
{
    // 4 GiB and an XML block after the header (sparse, so it takes no disk space): a size narrowed to
    // int would wrap to the block's own length and apply it.
    const auto block = xmlBlock (R"(<Tarnavel 17="0.25"/>)");
    writeDefaultFile (block);
    std::filesystem::resize_file (folder.getChildFile ("default.fxb").getFullPathName().toStdString(),
                                  160 + (uintmax_t (1) << 32) + block.size());

    EXPECT_EQ (makePlugin()->getParameter (17), 0.5f);
}

TEST_F (PicturesFolder, DefaultFileAppliesItsStateAndRampupPictureComesAfter)
{
    writeDefaultFile (concat ({ { 3, 3 },
                                uniformPart ({ 0, 255, 0 }),
                                uniformPart ({ 0, 255, 0 }),
                                xmlBlock (R"(<Tarnavel progname="Boot" 17="0.25" 18="0" image1="x.png"/>)") }));
    {
        auto plugin = makePlugin();
        EXPECT_EQ (plugin->getParameter (17), 0.25f);
        EXPECT_EQ (plugin->getProgramName (0), "Boot");
        EXPECT_EQ (plugin->getProgram().image1, "rampup.png");
        EXPECT_EQ (pixelAt (plugin->getPicture (1), 0, 0), 0x00ff00u);
    }

    // With a rampup.png beside it, applying the program afterwards loads it over both pictures.
    writePicture ("rampup.png", juce::Colours::white);
    auto plugin = makePlugin();
    EXPECT_EQ (plugin->getParameter (17), 0.25f);
    EXPECT_EQ (pixelAt (plugin->getPicture (0), 0, 0), 0xffffffu);
    EXPECT_EQ (pixelAt (plugin->getPicture (1), 128, 128), 0xffffffu);
}

TEST_F (PicturesFolder, WaveLoadLeavesItsPngCopyInThePicturesFolder)
{
    const auto wav = uniqueTempFile ("kick", ".wav");
    auto plugin = makePlugin();
    for (int i = 0; i < 65536; ++i)
        plugin->getEngine().pictureTables (0).brightness[i].store (i < 32768 ? 1.0f : -1.0f);
    plugin->savePictureAsWav (0, wav);

    const auto copy = folder.getChildFile (wav.getFileName() + ".png");
    copy.replaceWithText ("an older copy");
    plugin->loadWaveFile (1, wav);
    wav.deleteFile();

    const auto png = juce::ImageFileFormat::loadFrom (copy);
    ASSERT_TRUE (png.isValid());
    EXPECT_EQ (pixelValues (png), pixelValues (plugin->getPicture (1)));
    EXPECT_EQ (pixelAt (png, 0, 0), 0xffffffu);
    EXPECT_EQ (pixelAt (png, 0, 255), 0x000000u);
    EXPECT_EQ (plugin->getProgram().image2, copy.getFileName());
}

TEST_F (PicturesFolder, ChoosingTheProgramAgainKeepsThePicturesAndTheirHistory)
{
    // Construction loads the named rampup.png into both pictures.
    writePicture ("rampup.png", juce::Colours::white);
    auto plugin = makePlugin();
    ASSERT_EQ (pixelAt (plugin->getPicture (1), 3, 3), 0xffffffu);

    // The user's work: picture 1 painted black as an edit that can be undone, a value changed.
    auto& history = plugin->getPictureHistory();
    history.recordWholeEdit (
        0, "Fill", [&] { plugin->changePicture (0, [] (juce::Image& image) { image.clear (image.getBounds()); }); });
    ASSERT_TRUE (history.canUndo());
    const auto blackTables = brightnessTable (*plugin, 0);
    plugin->setParameter (17, 0.25f);

    ChangeCounter changes (*plugin);
    plugin->setCurrentProgram (0);
    EXPECT_EQ (pixelValues (plugin->getPicture (0)), std::vector<uint32_t> (65536, 0x000000u));
    EXPECT_EQ (brightnessTable (*plugin, 0), blackTables);
    EXPECT_EQ (pixelAt (plugin->getPicture (1), 3, 3), 0xffffffu);
    EXPECT_EQ (plugin->getParameter (17), 0.25f);
    EXPECT_TRUE (history.canUndo());
    EXPECT_EQ (changes.deliver(), 1);

    plugin->setCurrentProgram (1);
    plugin->setCurrentProgram (-1);
    EXPECT_EQ (changes.deliver(), 1);
}

TEST_F (PicturesFolder, OlderFormKeepsThePictureOfAMissingFile)
{
    writePicture ("one.png", juce::Colours::red);
    auto plugin = makePlugin();
    fillWith (plugin->getPicture (1), juce::Colours::black);

    const auto block = xmlBlock (R"(<MYPLUGINSETTINGS P0.image1="one.png" P0.image2="missing.png"/>)");
    plugin->setStateInformation (block.data(), (int) block.size());
    EXPECT_EQ (pixelAt (plugin->getPicture (0), 3, 3), 0xff0000u);
    EXPECT_EQ (pixelAt (plugin->getPicture (1), 3, 3), 0x000000u);
}

TEST_F (PicturesFolder, ShippedDefaultBankStartsAnInstanceAsIfItWereAbsent)
{
    const juce::File shipped (TARNAVEL_SHIPPED_FILES_DIR);
    ASSERT_TRUE (shipped.getChildFile ("rampup.png").copyFileTo (folder.getChildFile ("rampup.png")));
    juce::MemoryBlock without;
    makePlugin()->getStateInformation (without);

    const auto bankFile = folder.getChildFile ("default.fxb");
    ASSERT_TRUE (shipped.getChildFile ("default.fxb").copyFileTo (bankFile));
    juce::MemoryBlock with;
    makePlugin()->getStateInformation (with);
    EXPECT_EQ (with, without);

    // A bank as a host writes one: big-endian header, then a fresh instance's state as the opaque chunk.
    juce::MemoryBlock bank;
    ASSERT_TRUE (bankFile.loadFileAsData (bank));
    ASSERT_EQ (bank.getSize(), 160 + without.getSize());
    const auto* bytes = static_cast<const uint8_t*> (bank.getData());
    const auto bigEndianAt = [bytes] (size_t offset)
    {
        return (uint32_t) bytes[offset] << 24 | (uint32_t) bytes[offset + 1] << 16 | (uint32_t) bytes[offset + 2] << 8
             | bytes[offset + 3];
    };
    EXPECT_EQ (std::string ((const char*) bytes, 4), "CcnK");
    EXPECT_EQ (bigEndianAt (4), bank.getSize() - 8);
    EXPECT_EQ (std::string ((const char*) bytes + 8, 4), "FBCh");
    EXPECT_EQ (std::string ((const char*) bytes + 16, 4), "TVLz");
    EXPECT_EQ (bigEndianAt (24), 1u); // programs
    EXPECT_EQ (bigEndianAt (156), without.getSize());
    EXPECT_EQ (juce::MemoryBlock (bytes + 160, without.getSize()), without);
}

// A state from elsewhere names its pictures: only plain file names load, from the pictures folder or else the
// user's own; a name that could reach outside them loads nothing, even where it names a file.
TEST_F (PicturesFolder, OlderFormLoadsOnlyPlainNamesFoundInThePicturesFolders)
{
    const UserPictures user;
    const auto outside = folder.getSiblingFile ("secret.png");
    writePictureTo (outside, juce::Colours::lime);
    writePicture ("one.png", juce::Colours::red);
    writePictureTo (user.folder.getChildFile ("one.png"), juce::Colours::lime); // the pictures folder comes first
    writePictureTo (user.folder.getChildFile ("user.png"), juce::Colours::blue);
    // Names that reach elsewhere on one system are files of those very names on another.
    for (const char* name : { "sub/one.png", "..\\secret.png", "C:secret.png", "C:\\secret.png" })
        writePictureTo (folder.getChildFile (name), juce::Colours::lime);

    const std::pair<juce::String, uint32_t> cases[] = {
        { "one.png", 0xff0000u },
        { "user.png", 0x0000ffu },
        { "../secret.png", startGrey },
        { "..\\secret.png", startGrey },
        { outside.getFullPathName(), startGrey },
        { "sub/one.png", startGrey },
        { "./one.png", startGrey },
        { "C:secret.png", startGrey },
        { "C:\\secret.png", startGrey },
        { "..", startGrey },
        { "", startGrey },
    };
    for (const auto& [name, colour] : cases)
    {
        SCOPED_TRACE (name);
        auto plugin = makePlugin();
        const auto state = olderFormNaming (name);
        plugin->setStateInformation (state.data(), (int) state.size());
        EXPECT_EQ (pixelAt (plugin->getPicture (0), 100, 100), colour);
        EXPECT_EQ (pixelAt (plugin->getPicture (1), 7, 200), colour);
    }
}

// A wave's PNG copy goes to the pictures folder, or to the user's own where the pictures folder cannot take it
// (a folder of the copy's name that is not empty; no pictures folder at all); the program names the copy, and a
// state naming it loads it back from there. Where neither takes it, the load is done but said to be incomplete.
TEST_F (PicturesFolder, WaveCopyGoesToTheUsersPicturesWhenThePicturesFolderCannotTakeIt)
{
    const auto wav = uniqueTempFile ("halves", ".wav");
    {
        auto source = makePlugin();
        for (int i = 0; i < 65536; ++i)
            source->getEngine().pictureTables (0).brightness[i].store (i < 32768 ? 0.5f : -0.5f);
        ASSERT_TRUE (source->savePictureAsWav (0, wav).wasOk());
    }
    const auto copyName = wav.getFileName() + ".png";

    enum class Copy
    {
        picturesFolder,
        usersFolder,
        none
    };
    const struct
    {
        const char* what;
        std::function<void (const juce::File& usersDataHome)> prepare;
        Copy copy;
    } cases[] = {
        { "the pictures folder takes it", [] (const juce::File&) {}, Copy::picturesFolder },
        { "a folder of its name in the pictures folder",
          [&] (const juce::File&) { folder.getChildFile (copyName).getChildFile ("keep.txt").create(); },
          Copy::usersFolder },
        { "no pictures folder", [&] (const juce::File&) { folder.deleteRecursively(); }, Copy::usersFolder },
        { "neither folder",
          [&] (const juce::File& dataHome)
          {
              folder.getChildFile (copyName).getChildFile ("keep.txt").create();
              dataHome.create(); // a file where the user's folders would be
          },
          Copy::none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        folder.createDirectory();
        const UserPictures user;
        c.prepare (user.dataHome);

        auto plugin = makePlugin();
        const auto loaded = plugin->loadWaveFile (1, wav);
        EXPECT_EQ (pixelAt (plugin->getPicture (1), 0, 0), 0xbfbfbfu) << "the wave is loaded in every case";

        const auto inPictures = folder.getChildFile (copyName), inUsers = user.folder.getChildFile (copyName);
        EXPECT_EQ (inPictures.existsAsFile(), c.copy == Copy::picturesFolder);
        EXPECT_EQ (inUsers.existsAsFile(), c.copy == Copy::usersFolder);
        if (c.copy == Copy::none)
        {
            EXPECT_EQ (loaded.getErrorMessage(),
                       "was loaded, but its PNG copy could not be written (its folder does not exist)");
            EXPECT_EQ (plugin->getProgram().image2, "rampup.png");
            continue;
        }

        EXPECT_TRUE (loaded.wasOk()) << loaded.getErrorMessage();
        EXPECT_EQ (plugin->getProgram().image2, copyName);
        auto restored = makePlugin();
        const auto state = olderFormNaming (copyName);
        restored->setStateInformation (state.data(), (int) state.size());
        EXPECT_EQ (pixelValues (restored->getPicture (1)), pixelValues (plugin->getPicture (1)));
    }
    wav.deleteFile();
}

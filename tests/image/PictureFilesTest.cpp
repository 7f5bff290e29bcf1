/*
 * Tests the plugin's file paths for its two pictures: loading a WAV into a brightness table,
 * loading PNG, JPEG and GIF pictures, and saving a picture as PNG or WAV. The helpers build the
 * inputs in a fresh temporary folder: WAVs through the framework's writer or from hand-made
 * headers, a CMYK JPEG through libjpeg, PNGs through the framework, and files larger than allowed
 * by resizing. Each test checks the picture's pixels, its tables, the program's stored names
 * (image1 for picture 0, image2 for picture 1) and how many change notifications a ChangeCounter
 * delivers. Failure cases also check the returned error text and, where the file is refused, that
 * the earlier pixels, table, name and notification count are untouched.
 */
#include "tests/image/TestPictures.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/PictureHeaders.h"
#include "tests/support/UniqueTempFile.h"
#include "tests/support/WaveHeaders.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <csignal>
#include <sys/resource.h>

#include <jpeglib.h>

using namespace testpictures;
using namespace pictureheaders;

namespace
{
// A fresh folder per test; file names never repeat, so the image cache never serves an old picture.
struct TempFolder
{
    // Each folder has a unique name; the constructor creates it and the destructor deletes it with
    // everything in it, so no file outlives its test.
    juce::File folder = uniqueTempFile ("tarnavel-files");
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    // Only builds the child path; the file itself is not created, so a name can also stand for a
    // missing file.
    juce::File operator[] (const char* name) const { return folder.getChildFile (name); }
};

// channels[c][n] written as a WAV of the given bit depth (32 means float).
void writeWav (const juce::File& file, const std::vector<std::vector<float>>& channels, int bits, double rate = 44100.0)
{
    // The buffer length comes from channels[0], so every channel must be as long as the first; an
    // empty first channel gives a file of zero frames, as empty.wav needs.
    juce::AudioBuffer<float> buffer ((int) channels.size(), (int) channels[0].size());
    for (size_t c = 0; c < channels.size(); ++c)
        for (size_t n = 0; n < channels[c].size(); ++n)
            buffer.setSample ((int) c, (int) n, channels[c][n]);

    // The framework's FileOutputStream appends to an existing file, so the old file is deleted
    // first to make the WAV start at byte 0.
    file.deleteFile();
    // The writer takes ownership of the stream; the ASSERT_NE below returns only from this helper,
    // so the test goes on and fails later if the file was not written.
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        file.createOutputStream().release(), rate, (unsigned) channels.size(), bits, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

void writeWavHeader (const juce::File& file, uint16_t format, uint16_t channels, uint16_t bits, uint32_t dataBytes,
                     const juce::MemoryBlock& chunks = {}, std::optional<uint32_t> writtenBytes = {})
{
    // The header bytes come from the shared support code and are written as they are, so a test
    // can claim sizes, formats or chunks that no framework writer would produce.
    const auto bytes = waveHeaderBytes (format, channels, bits, dataBytes, chunks, writtenBytes);
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
}

// A 16 x 16 JPEG in CMYK, which the framework's decoder cannot turn into RGB.
juce::MemoryBlock cmykJpeg()
{
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    // libjpeg reports errors through this standard handler; jpeg_mem_dest then allocates the
    // output buffer itself, which is why it is released with std::free after being copied.
    encoder.err = jpeg_std_error (&errors);
    jpeg_create_compress (&encoder);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest (&encoder, &bytes, &size);
    encoder.image_width = encoder.image_height = 16;
    encoder.input_components = 4;
    // in_color_space has to be set before jpeg_set_defaults, because the defaults, including the
    // stored colour space, are chosen from it; here they give a four-component CMYK file.
    encoder.in_color_space = JCS_CMYK;
    jpeg_set_defaults (&encoder);
    jpeg_start_compress (&encoder, TRUE);
    // Every sample is 100, so the picture is one flat colour; the loop writes one scanline per
    // call until next_scanline reaches the height of 16.
    std::vector<JSAMPLE> row (16 * 4, 100);
    while (encoder.next_scanline < encoder.image_height)
    {
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines (&encoder, rows, 1);
    }
    jpeg_finish_compress (&encoder);
    jpeg_destroy_compress (&encoder);
    juce::MemoryBlock result (bytes, size);
    std::free (bytes);
    return result;
}

void writePng (const juce::File& file, const juce::Image& image)
{
    // Deleted first for the same reason as in writeWav: the output stream would otherwise append
    // to an old file.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

// A file size limit for this process: writes past it fail (the signal is ignored), even for root.
struct FileSizeLimit
{
    rlimit previous {};
    explicit FileSizeLimit (rlim_t bytes)
    {
        // Without ignoring SIGXFSZ, a write past the limit would kill the test process; ignored,
        // the write just fails. Only the soft limit changes and the destructor restores it, but
        // the signal stays ignored.
        std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit (RLIMIT_FSIZE, &previous); }
};
} // namespace

TEST (WaveFiles, SavedTableLoadsBackBitExactAsAMonoFloatFileOf65536Frames)
{
    TempFolder temp;
    auto plugin = makePlugin();
    // A sine at 0.9 plus i % 7 steps of 1e-7 makes neighbouring entries differ in their low bits,
    // so any rounding on the way through the file would show; entries 5 and 6 are set to the
    // extremes -1 and 1.
    std::vector<float> table (65536);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = std::sin ((float) i * 0.001f) * 0.9f + (float) (i % 7) * 1e-7f;
    table[5] = -1.0f;
    table[6] = 1.0f;
    setBrightnessTable (*plugin, 0, table);
    // Read before the load, so the check below shows that loading a WAV replaces only the
    // brightness table and leaves the hue table of picture 1 as it was.
    const auto hueBefore = plugin->getEngine().pictureTables (1).hue[77].load();

    const auto file = temp["table.wav"];
    plugin->savePictureAsWav (0, file);

    std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 1u);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->bitsPerSample, 32u);
    EXPECT_TRUE (reader->usesFloatingPointData);
    EXPECT_EQ (reader->lengthInSamples, 65536);
    EXPECT_EQ (plugin->getProgram().image1, "rampup.png"); // saving a WAV names nothing

    ChangeCounter changes (*plugin);
    plugin->loadWaveFile (1, file);
    EXPECT_EQ (brightnessTable (*plugin, 1), table);
    EXPECT_EQ (plugin->getEngine().pictureTables (1).hue[77].load(), hueBefore);
    // Table index i is the pixel at (i % 256, i / 256), so entries 5 and 6 are pixels (5, 0) and
    // (6, 0): -1 is shown black and 1 white.
    EXPECT_EQ (pixelAt (plugin->getPicture (1), 5, 0), 0x000000u);
    EXPECT_EQ (pixelAt (plugin->getPicture (1), 6, 0), 0xffffffu);
    // A loaded WAV is named after the file with ".png" appended, and the load delivers exactly one
    // change.
    EXPECT_EQ (plugin->getProgram().image2, "table.wav.png");
    EXPECT_EQ (changes.deliver(), 1);
}

TEST (WaveFiles, AnyLengthIsStretchedOrThinnedToTheNearestFrame)
{
    TempFolder temp;
    // Lengths of one and two frames, shorter than, equal to and longer than the 65536 table
    // entries.
    for (const int length : { 1, 2, 1000, 65535, 65536, 200001 })
    {
        SCOPED_TRACE (length);
        std::vector<float> ramp ((size_t) length);
        for (int n = 0; n < length; ++n)
            ramp[(size_t) n] = (float) n / 262144.0f; // exact in float, distinct per frame

        const auto file = temp[("ramp" + std::to_string (length) + ".wav").c_str()];
        writeWav (file, { ramp }, 32);
        auto plugin = makePlugin();
        plugin->loadWaveFile (0, file);

        const auto table = brightnessTable (*plugin, 0);
        int wrong = 0;
        for (int i = 0; i < 65536; ++i)
        {
            // The nearest frame to i (L - 1) / 65535; the divisor is odd, so there are no ties.
            const auto frame = (int64_t) std::floor ((double) i * (length - 1) / 65535.0 + 0.5);
            wrong += table[(size_t) i] != ramp[(size_t) frame];
        }
        EXPECT_EQ (wrong, 0);
    }
}

TEST (WaveFiles, IntegerAndStereoFilesUseTheFirstChannelAsValuesFromMinusOneToOne)
{
    TempFolder temp;
    const std::vector<float> left { -1.0f, -0.5f, 0.0f, 0.25f, 0.5f };
    const std::vector<float> right { 0.75f, 0.75f, 0.75f, 0.75f, 0.75f };

    // 16 and 24 bits are integer samples and 32 is float; the right channel holds 0.75 throughout,
    // so reading it instead of the left would fail every check.
    for (const int bits : { 16, 24, 32 })
    {
        SCOPED_TRACE (bits);
        const auto file = temp[("stereo" + std::to_string (bits) + ".wav").c_str()];
        writeWav (file, { left, right }, bits);
        auto plugin = makePlugin();
        plugin->loadWaveFile (0, file);

        const auto& brightness = plugin->getEngine().pictureTables (0).brightness;
        for (size_t n = 0; n < left.size(); ++n)
            EXPECT_EQ (brightness[n * 65535 / 4].load(), left[n]);
    }
}

TEST (WaveFiles, SamplesAreLimitedAndShownAsTruncatedGreyLevels)
{
    TempFolder temp;
    const std::vector<float> samples { 2.0f, -3.0f, std::nanf (""), 0.0f, 0.999f, -0.999f };
    // The grey is (value + 1) / 2 * 255 truncated, after limiting to [-1, 1]: 2 gives 255, -3
    // gives 0, 0.999 gives 254.87 and so 254, -0.999 gives 0.13 and so 0; NaN is stored as 0.
    const uint32_t expectedGrey[] = { 255, 0, 127, 127, 254, 0 }; // 0 gives u * 255 = 127.5, truncated

    // Exactly 65536 frames, so with the rule of the stretching test frame i lands on entry i, with
    // nothing stretched or thinned.
    std::vector<float> long65536 (65536, 0.0f);
    std::copy (samples.begin(), samples.end(), long65536.begin());
    const auto file = temp["loud.wav"];
    writeWav (file, { long65536 }, 32);

    auto plugin = makePlugin();
    plugin->loadWaveFile (0, file);
    const float expectedValue[] = { 1.0f, -1.0f, 0.0f, 0.0f, 0.999f, -0.999f };
    for (int i = 0; i < (int) samples.size(); ++i)
    {
        EXPECT_EQ (plugin->getEngine().pictureTables (0).brightness[(size_t) i].load(), expectedValue[i]) << i;
        EXPECT_EQ (pixelAt (plugin->getPicture (0), i, 0), expectedGrey[i] * 0x010101u) << i;
    }
}

TEST (WaveFiles, UnusableFilesLeavePictureAndTablesUnchanged)
{
    TempFolder temp;
    temp["noise.wav"].replaceWithText ("RIFF this is not a wave file at all");
    writeWav (temp["empty.wav"], { {} }, 16);
    temp["folder.wav"].createDirectory();
    // Frames larger than the framework reader's buffer made it loop for ever (found by fuzzing).
    writeWavHeader (temp["22050-channels.wav"], 3, 22050, 32, 459952);
    writeWavHeader (temp["12-bit.wav"], 1, 1, 12, 3000);
    const auto hugeChunk = waveClaimingAHugeChunk();
    temp["huge-metadata.wav"].replaceWithData (hugeChunk.getData(), hugeChunk.getSize());

    const std::pair<const char*, const char*> cases[] {
        { "noise.wav", "is not a readable WAV file" },
        { "empty.wav", "is not a readable WAV file" },
        { "folder.wav", "not found" },
        { "missing.wav", "not found" },
        { "22050-channels.wav", "is not a readable WAV file" },
        { "12-bit.wav", "is not a readable WAV file" },
        { "huge-metadata.wav", "is not a readable WAV file" },
    };
    for (const auto& [name, problem] : cases)
    {
        SCOPED_TRACE (name);
        auto plugin = makePlugin();
        // Picture 0 gets its own pattern and is converted into its tables, so an unchanged state
        // cannot be confused with the default picture.
        fillPattern (plugin->getPicture (0), 1);
        plugin->convertPicture (0);
        const auto pixels = pixelValues (plugin->getPicture (0));
        const auto table = brightnessTable (*plugin, 0);
        ChangeCounter changes (*plugin);

        // A folder counts as "not found", like a missing file; every case leaves the pixels, the
        // table and the name as they were and delivers no change.
        EXPECT_EQ (plugin->loadWaveFile (0, temp[name]).getErrorMessage(), problem);

        EXPECT_EQ (pixelValues (plugin->getPicture (0)), pixels);
        EXPECT_EQ (brightnessTable (*plugin, 0), table);
        EXPECT_EQ (plugin->getProgram().image1, "rampup.png");
        EXPECT_EQ (changes.deliver(), 0);
    }
}

TEST (WaveFiles, SampleDataCutShortStillLoads)
{
    TempFolder temp;
    juce::MemoryOutputStream marker;
    marker.write ("JUNK", 4);
    marker.writeInt (3);
    // Writing four bytes from the literal takes "odd" and its terminating zero, which serves as
    // the pad byte that keeps the three-byte JUNK chunk at an even length.
    marker.write ("odd", 4); // three bytes and the pad byte
    // The header claims 400000 bytes of float data but only 2000 are written; the load still
    // succeeds and names picture 1.
    writeWavHeader (temp["cut.wav"], 3, 1, 32, 400000, marker.getMemoryBlock(), 2000);

    auto plugin = makePlugin();
    plugin->loadWaveFile (1, temp["cut.wav"]);
    EXPECT_EQ (plugin->getProgram().image2, "cut.wav.png");
}

TEST (PictureFiles, ImageIsStretchedToTheWholePictureOnBothAxes)
{
    TempFolder temp;
    // Red with a blue top-right quarter of 512 x 100 is stretched to 256 x 256: x halves and y
    // grows by 2.56, so the blue ends near row 128, and row 120 (source 46.9) is blue while row
    // 135 (source 52.7) is red.
    juce::Image wide (juce::Image::ARGB, 512, 100, true);
    {
        juce::Graphics g (wide);
        g.fillAll (juce::Colours::red);
        g.setColour (juce::Colours::blue);
        g.fillRect (256, 0, 256, 50);
    }
    writePng (temp["wide.png"], wide);

    auto plugin = makePlugin();
    ChangeCounter changes (*plugin);
    plugin->loadPictureFile (1, temp["wide.png"]);

    const auto picture = plugin->getPicture (1);
    EXPECT_EQ (picture.getFormat(), juce::Image::RGB);
    EXPECT_EQ (pixelAt (picture, 10, 10), 0xff0000u);
    EXPECT_EQ (pixelAt (picture, 120, 250), 0xff0000u);
    EXPECT_EQ (pixelAt (picture, 140, 10), 0x0000ffu);
    EXPECT_EQ (pixelAt (picture, 250, 120), 0x0000ffu);
    EXPECT_EQ (pixelAt (picture, 250, 135), 0xff0000u);
    // Pure red has saturation 1, and the loaded ARGB file is stored as an RGB picture.
    EXPECT_EQ (plugin->getEngine().pictureTables (1).saturation[10].load(), 1.0f);
    EXPECT_EQ (plugin->getProgram().image2, "wide.png");
    EXPECT_EQ (plugin->getProgram().image1, "rampup.png");
    EXPECT_EQ (changes.deliver(), 1);
}

TEST (PictureFiles, UndecodableFileGivesABlackPictureAndIsStillNamed)
{
    TempFolder temp;
    const char broken[] = "\x89PNG but nothing after it";
    // Only the PNG signature followed by text; sizeof - 1 leaves out the terminating zero.
    temp["broken.png"].replaceWithData (broken, sizeof (broken) - 1);

    auto plugin = makePlugin();
    ChangeCounter changes (*plugin);
    EXPECT_EQ (plugin->loadPictureFile (0, temp["broken.png"]).getErrorMessage(), "is not a readable image");

    // Unlike a refused WAV, an undecodable image still replaces the picture: all pixels black,
    // every brightness entry -1, the name kept and one change delivered.
    EXPECT_EQ (pixelValues (plugin->getPicture (0)), std::vector<uint32_t> (65536, 0u));
    EXPECT_EQ (brightnessTable (*plugin, 0), std::vector<float> (65536, -1.0f));
    EXPECT_EQ (plugin->getProgram().image1, "broken.png");
    EXPECT_EQ (changes.deliver(), 1);

    EXPECT_EQ (plugin->loadPictureFile (0, temp["absent.png"]).getErrorMessage(), "not found");
    EXPECT_EQ (plugin->loadPictureFile (0, temp.folder).getErrorMessage(), "not found");
    // A device is never read: it may never end.
    EXPECT_EQ (plugin->loadPictureFile (0, juce::File ("/dev/zero")).getErrorMessage(), "is not a regular file");
    // The three failures above return errors without replacing the name set by the undecodable
    // file.
    EXPECT_EQ (plugin->getProgram().image1, "broken.png");
}

// The framework's PNG and JPEG decoders return from the libraries' fatal-error callbacks; broken files must
// never reach them. Each case is a real file with one fault that makes the library stop with an error.
TEST (PictureFiles, CorruptPngAndJpegFilesGiveABlackPictureWithoutReachingTheDecoders)
{
    TempFolder temp;
    juce::Image picture (juce::Image::RGB, 64, 64, false);
    // Red and green rise along the axes and blue is x ^ y, so the image has detail and encodes
    // into a file that is not trivial.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixelAt (x, y,
                                juce::Colour ((juce::uint8) (x * 4), (juce::uint8) (y * 4), (juce::uint8) (x ^ y)));

    const auto encode = [&picture] (juce::ImageFileFormat&& format)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (format.writeImageToStream (picture, out));
        return out.getMemoryBlock();
    };
    const auto png = encode (juce::PNGImageFormat());
    const auto jpeg = encode (juce::JPEGImageFormat());

    const auto corrupted =
        [] (const juce::MemoryBlock& data, size_t keepBytes, std::function<void (juce::MemoryBlock&)> change)
    {
        // Keeps the first keepBytes bytes and then applies the optional change to that copy.
        juce::MemoryBlock copy (data.getData(), keepBytes);
        if (change)
            change (copy);
        return copy;
    };
    // Returns the offset of the first 0xFF byte followed by `second`, or the data size when there
    // is none.
    const auto findMarker = [] (const juce::MemoryBlock& data, uint8_t second)
    {
        for (size_t i = 0; i + 1 < data.getSize(); ++i)
            if ((uint8_t) data[i] == 0xff && (uint8_t) data[i + 1] == second)
                return i;
        return data.getSize();
    };

    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
    } cases[] = {
        { "truncated-image-data.png", corrupted (png, png.getSize() / 2, {}) },
        { "bad-bit-depth.png", corrupted (png, png.getSize(), [] (juce::MemoryBlock& b) { b[24] = 3; }) },
        // Pixels intact, but the end chunk's checksum is wrong: only a reader that goes on to the end sees it.
        { "bad-end-checksum.png",
          corrupted (png, png.getSize(), [] (juce::MemoryBlock& b) { b[b.getSize() - 1] ^= 1; }) },
        { "bad-precision.jpg",
          corrupted (jpeg, jpeg.getSize(), [&] (juce::MemoryBlock& b) { b[findMarker (jpeg, 0xc0) + 4] = 7; }) },
        { "no-scan.jpg", corrupted (jpeg, findMarker (jpeg, 0xda), {}) },
        // The framework's decoder would go on past the library's error for running out of data, and for
        // colours it cannot convert to RGB.
        { "cut-in-the-scan.jpg", corrupted (jpeg, jpeg.getSize() - 40, {}) },
        { "cmyk.jpg", cmykJpeg() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case has its own name, so none of them can be served from the image cache.
        ASSERT_TRUE (temp[c.name].replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        auto plugin = makePlugin();
        plugin->loadPictureFile (0, temp[c.name]);
        EXPECT_EQ (pixelValues (plugin->getPicture (0)), std::vector<uint32_t> (65536, 0u));
        EXPECT_EQ (plugin->getProgram().image1, c.name);
    }

    // The intact files still load.
    ASSERT_TRUE (temp["intact.png"].replaceWithData (png.getData(), png.getSize()));
    auto plugin = makePlugin();
    plugin->loadPictureFile (1, temp["intact.png"]);
    // The same PNG unchanged gives a picture that is not all black, so the black results above
    // come from the faults.
    EXPECT_NE (pixelValues (plugin->getPicture (1)), std::vector<uint32_t> (65536, 0u));
}

// Past the limits nothing is decoded and the picture stays; at them the decoders run (the patched files then fail,
// all but the GIF, which decodes as far as its codes go).
TEST (PictureFiles, FilesAndPicturesPastTheLimitsAreRefusedAndLeaveThePicture)
{
    TempFolder temp;
    // 16777216 is 4096 x 4096; 4097 x 4096 is 16781312 and 65535 x 257 is 16842495, both past it,
    // while 4096 x 4096 is exactly at it.
    constexpr auto pastPixels = "has more than 16777216 pixels";
    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
        // resize_file pads the file with zero bytes: 64 << 20 is 67108864 bytes, which loads, and
        // one byte more is refused.
        std::uintmax_t sparseSize; // 0: the bytes as they are
        const char* refusal;       // null: decoded
    } cases[] = {
        { "4097x4096.png", pngClaiming (4097, 4096), 0, pastPixels },
        { "4096x4097.jpg", jpegClaiming (4096, 4097), 0, pastPixels },
        { "65535x257.gif", gifOfSize (65535, 257), 0, pastPixels },
        { "4096x4096.png", pngClaiming (4096, 4096), 0, nullptr },
        { "4096x4096.jpg", jpegClaiming (4096, 4096), 0, nullptr },
        { "4096x4096.gif", gifOfSize (4096, 4096), 0, nullptr },
        { "64MB-and-a-byte.png", pngClaiming (16, 16), (64u << 20) + 1, "is larger than 64 MB" },
        { "64MB.png", pngClaiming (16, 16), 64u << 20, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = temp[c.name];
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        if (c.sparseSize > 0)
            std::filesystem::resize_file (file.getFullPathName().toStdString(), c.sparseSize);

        auto plugin = makePlugin();
        fillPattern (plugin->getPicture (0), 2);
        plugin->convertPicture (0);
        const auto pixels = pixelValues (plugin->getPicture (0));
        const auto table = brightnessTable (*plugin, 0);
        ChangeCounter changes (*plugin);

        const auto problem = plugin->loadPictureFile (0, file);
        // A refusal must change nothing; otherwise the decoders ran, so the picture differs from
        // the pattern and takes the file's name even when the decode then failed.
        if (c.refusal != nullptr)
        {
            EXPECT_EQ (problem.getErrorMessage(), c.refusal);
            EXPECT_EQ (pixelValues (plugin->getPicture (0)), pixels);
            EXPECT_EQ (brightnessTable (*plugin, 0), table);
            EXPECT_EQ (plugin->getProgram().image1, "rampup.png");
            EXPECT_EQ (changes.deliver(), 0);
        }
        else
        {
            EXPECT_NE (pixelValues (plugin->getPicture (0)), pixels);
            EXPECT_EQ (plugin->getProgram().image1, c.name);
        }
    }
}

TEST (PictureFiles, PngSaveWritesThePictureAndNamesItOnlyOnceWritten)
{
    TempFolder temp;
    auto plugin = makePlugin();
    fillPattern (plugin->getPicture (0), 9);

    // Saving as PNG names the picture, unlike saving as WAV, and the file read back has exactly
    // the picture's pixels.
    EXPECT_TRUE (plugin->savePictureAsPng (0, temp["saved.png"]).wasOk());

    const auto loaded = juce::ImageFileFormat::loadFrom (temp["saved.png"]);
    ASSERT_TRUE (loaded.isValid());
    EXPECT_EQ (pixelValues (loaded), pixelValues (plugin->getPicture (0)));
    EXPECT_EQ (plugin->getProgram().image1, "saved.png");

    // The missing folder makes the save fail with this text, and image2 keeps its old name.
    const auto saved = plugin->savePictureAsPng (1, temp.folder.getChildFile ("no-such-folder").getChildFile ("x.png"));
    EXPECT_EQ (saved.getErrorMessage(), "could not be written (its folder does not exist)");
    EXPECT_EQ (plugin->getProgram().image2, "rampup.png");
}

TEST (PictureFiles, FailedSaveLeavesTheOldFileAsItWas)
{
    TempFolder temp;
    auto plugin = makePlugin();
    fillPattern (plugin->getPicture (0), 4); // noise: the PNG does not compress below the limit

    const std::vector<std::pair<const char*, std::function<juce::Result (const juce::File&)>>> saves {
        { "old.png", [&] (const juce::File& f) { return plugin->savePictureAsPng (0, f); } },
        { "old.wav", [&] (const juce::File& f) { return plugin->savePictureAsWav (0, f); } },
    };
    for (const auto& [name, save] : saves)
    {
        SCOPED_TRACE (name);
        const auto file = temp[name];
        // The old content is written first so that it can be compared after the failed save.
        file.replaceWithText ("the user's old file");
        {
            // The limit holds only inside this scope; 4096 bytes is less than either file needs
            // (the WAV table alone is 65536 floats), so both saves fail part way.
            const FileSizeLimit limit (4096);
            EXPECT_TRUE (save (file).getErrorMessage().startsWith ("could not be written (")) << name;
        }
        EXPECT_EQ (file.loadFileAsString(), "the user's old file");
        EXPECT_EQ (plugin->getProgram().image1, "rampup.png");
        // The pattern ".*" matches only names that start with a dot, so the kept old files are not
        // counted and any such temporary left behind would be.
        EXPECT_EQ (temp.folder.findChildFiles (juce::File::findFiles, false, ".*").size(),
                   0); // no temporary left behind
    }
}

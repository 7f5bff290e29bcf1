/*
 * Tests the built renderer executable end to end. Each test runs it as a child process, reads the
 * WAV it writes back by walking its RIFF chunks, and checks the length, the exact bytes or the
 * loudness. The RenderTool fixture gives each test a fresh temporary folder holding a one-note
 * MIDI file, prepends --midi and --out to the arguments, and deletes the folder afterwards. The
 * tests cover output length, repeatability, the effect of parameters, pictures, state and windows,
 * bad input exiting with code 2 and one line of text without leaving files behind, and the demo
 * render with no arguments.
 */
#include "MidiBytes.h"
#include "plugin/TarnavelPlugin.h"
#include "tests/support/PictureHeaders.h"
#include "tests/support/UniqueTempFile.h"
#include "tests/support/WaveHeaders.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace
{
struct Run
{
    int exitCode = -1;
    std::string output;
};

// By default only standard error is captured, so an empty output means nothing was printed there.
// A failed start, or a run longer than 120 seconds, returns exit code -1 with no output, which no
// test accepts.
Run runRenderer (const std::vector<juce::String>& arguments, int streams = juce::ChildProcess::wantStdErr)
{
    // The executable path comes first, followed by each argument as its own item, so paths
    // containing spaces need no quoting.
    juce::StringArray command { TARNAVEL_RENDER_EXECUTABLE };
    for (const auto& argument : arguments)
        command.add (argument);

    juce::ChildProcess process;
    if (! process.start (command, streams))
        return {};
    const auto output = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (120000))
        return {};

    return { (int) process.getExitCode(), output.toStdString() };
}

// Least significant byte first: 0x44, 0xAC, 0x00, 0x00 give 44100.
uint32_t readLittleEndian (const uint8_t* bytes, int numBytes)
{
    uint32_t value = 0;
    for (int i = numBytes - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// The render as the bytes say it: every chunk walked, the format checked field by field.
struct StereoFloatWave
{
    // Stays 0 unless a format chunk is read.
    uint32_t sampleRate = 0;
    std::vector<float> samples; // interleaved left, right
    int64_t frames() const { return (int64_t) samples.size() / 2; }
};

// Returns nothing if the file can't be loaded, is under 12 bytes, has a chunk running past the
// end, or lacks a format or data chunk. Field mismatches are reported as test failures, but the
// wave is still returned.
std::optional<StereoFloatWave> readStereoFloatWave (const juce::File& file)
{
    juce::MemoryBlock block;
    if (! file.loadFileAsData (block) || block.getSize() < 12)
        return std::nullopt;

    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    const auto size = block.getSize();
    EXPECT_EQ (std::memcmp (bytes, "RIFF", 4), 0);
    // The RIFF size counts every byte after its own 8-byte head.
    EXPECT_EQ (readLittleEndian (bytes + 4, 4), size - 8);
    EXPECT_EQ (std::memcmp (bytes + 8, "WAVE", 4), 0);

    StereoFloatWave wave;
    bool haveFormat = false, haveData = false;
    // A chunk is read only while its 8-byte head fits inside the file.
    for (size_t position = 12; position + 8 <= size;)
    {
        const auto chunkSize = readLittleEndian (bytes + position + 4, 4);
        const auto* body = bytes + position + 8;
        if (position + 8 + chunkSize > size)
            return std::nullopt;

        if (std::memcmp (bytes + position, "fmt ", 4) == 0)
        {
            EXPECT_GE (chunkSize, 16u);
            EXPECT_EQ (readLittleEndian (body, 2), 3u);     // IEEE float
            EXPECT_EQ (readLittleEndian (body + 2, 2), 2u); // channels
            wave.sampleRate = readLittleEndian (body + 4, 4);
            // Two 4-byte float channels take 8 bytes per frame, so the byte rate at 44100 Hz is
            // 352800.
            EXPECT_EQ (readLittleEndian (body + 8, 4), wave.sampleRate * 8);
            EXPECT_EQ (readLittleEndian (body + 12, 2), 8u); // bytes per frame
            EXPECT_EQ (readLittleEndian (body + 14, 2), 32u);
            haveFormat = true;
        }
        else if (std::memcmp (bytes + position, "data", 4) == 0)
        {
            EXPECT_TRUE (haveFormat) << "the format comes before the data";
            // Each float takes 4 bytes and each frame takes 8, so a data chunk of 800 bytes gives
            // 200 floats and 100 frames.
            EXPECT_EQ (chunkSize % 8, 0u);
            wave.samples.resize (chunkSize / 4);
            std::memcpy (wave.samples.data(), body, chunkSize);
            haveData = true;
        }
        // A chunk of odd size is followed by one pad byte, so a 3-byte chunk moves position on by
        // 8 + 3 + 1 = 12.
        position += 8 + chunkSize + (chunkSize & 1);
    }

    if (! haveFormat || ! haveData)
        return std::nullopt;
    return wave;
}

float peakOf (const StereoFloatWave& wave)
{
    float peak = 0.0f;
    for (const auto sample : wave.samples)
        peak = std::isfinite (sample) ? std::max (peak, std::abs (sample)) : INFINITY;
    return peak;
}

class RenderTool : public ::testing::Test
{
protected:
    juce::File folder = uniqueTempFile ("tarnavel-render-test");
    juce::File midi, output;

    void SetUp() override
    {
        // The folder is created here and deleted in TearDown, so every test starts with an empty
        // folder apart from note.mid.
        ASSERT_TRUE (folder.createDirectory());
        // One quarter-second note at the start: its note-off is the last event, at 11025 samples at 44.1 kHz.
        midi = write (
            "note.mid",
            midiFileBytes (0, 96, { MidiTrackBytes().event (0, { 0x90, 60, 100 }).event (48, { 0x80, 60, 0 }).end() }));
        // out.wav does not exist until a render writes it.
        output = folder.getChildFile ("out.wav");
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File write (const char* name, const std::vector<uint8_t>& bytes)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    std::vector<juce::String> withFiles (std::vector<juce::String> arguments) const
    {
        // --midi and --out come first, followed by the test's own arguments, so a test can still
        // replace midi before calling render.
        arguments.insert (arguments.begin(), { "--midi", midi.getFullPathName(), "--out", output.getFullPathName() });
        return arguments;
    }

    // Renders and reads the result back; the output file is removed again.
    std::optional<StereoFloatWave> render (const std::vector<juce::String>& arguments)
    {
        // Requires exit code 0 and nothing on standard error. Deleting the output afterwards means
        // a later render that writes nothing finds no file, instead of reading this one.
        const auto run = runRenderer (withFiles (arguments));
        EXPECT_EQ (run.exitCode, 0) << run.output;
        EXPECT_EQ (run.output, "");
        auto wave = readStereoFloatWave (output);
        output.deleteFile();
        return wave;
    }

    juce::File writeImage (const char* name)
    {
        // A 16 × 16 RGB image whose colour changes with position, so no two rows or columns are
        // alike.
        juce::Image image (juce::Image::RGB, 16, 16, true);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixelAt (x, y,
                                  juce::Colour ((uint8_t) (x * 16), (uint8_t) (y * 16), (uint8_t) ((x * y) & 0xff)));
        const auto file = folder.getChildFile (name);
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
        return file;
    }

    juce::File writeWave (const char* name)
    {
        const auto file = folder.getChildFile (name);
        // One channel of 1000 samples of a sine scaled to 0.9, written as 32-bit samples at 44100
        // Hz.
        juce::AudioBuffer<float> samples (1, 1000);
        for (int i = 0; i < 1000; ++i)
            samples.setSample (0, i, std::sin ((float) i * 0.05f) * 0.9f);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 32, {}, 0));
        writer->writeFromAudioSampleBuffer (samples, 0, 1000);
        return file;
    }

    // Files in the test folder besides those the test wrote itself: a failed render must leave none.
    juce::StringArray strayFiles (const juce::StringArray& expected) const
    {
        juce::StringArray stray;
        // Folders are listed too, so a directory the renderer creates also counts as stray.
        for (const auto& entry :
             juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            if (! expected.contains (entry.getFile().getFileName()))
                stray.add (entry.getFile().getFileName());
        return stray;
    }
};
} // namespace

TEST_F (RenderTool, WritesTheLastEventsIndexPlusTheTailAsStereoFloatFrames)
{
    // The expected length is the last event's sample index plus the tail in seconds times the
    // rate, each rounded. At 48000 Hz the note-off at 0.25 s is 12000, and 0.25 s of tail adds
    // another 12000.
    const struct
    {
        const char* sampleRate;
        const char* tail;
        int64_t frames;
    } cases[] = {
        { "44100", "0.5", 11025 + 22050 },
        { "48000", "0.25", 12000 + 12000 },
        { "22050", "0", 5513 },        // the note-off at 5512.5 rounds up; no tail
        { "44100", "0.00001", 11025 }, // 0.441 of a sample of tail rounds to none
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, tail " + c.tail);
        // A block size of 100 does not divide most of these lengths, so the last block is partial,
        // and the length must still come out exact.
        const auto wave = render ({ "--sample-rate", c.sampleRate, "--tail", c.tail, "--block-size", "100" });
        ASSERT_TRUE (wave);
        EXPECT_EQ (wave->sampleRate, (uint32_t) juce::String (c.sampleRate).getIntValue());
        EXPECT_EQ (wave->frames(), c.frames);
    }

    // Without any channel message and without a tail, the render still holds one frame.
    midi = write ("empty.mid", midiFileBytes (1, 96, { MidiTrackBytes().tempo (500, 400000).end() }));
    const auto wave = render ({ "--tail", "0" });
    ASSERT_TRUE (wave);
    EXPECT_EQ (wave->frames(), 1);
}

TEST_F (RenderTool, TheSameInputGivesTheSameBytesAndTheNoteSounds)
{
    const auto picture = writeImage ("picture.png");
    // Every kind of input is exercised at once, so any unrepeatable step among them would show up
    // as differing bytes.
    const std::vector<juce::String> arguments { "--picture2",   picture.getFullPathName(),
                                                "--param",      "ModFM=0.7",
                                                "--param",      "16=0.8",
                                                "--window1",    "1000:30000",
                                                "--block-size", "333",
                                                "--tail",       "0.3" };

    juce::MemoryBlock first, second;
    ASSERT_EQ (runRenderer (withFiles (arguments)).exitCode, 0);
    ASSERT_TRUE (output.loadFileAsData (first));
    ASSERT_TRUE (output.deleteFile());
    ASSERT_EQ (runRenderer (withFiles (arguments)).exitCode, 0);
    ASSERT_TRUE (output.loadFileAsData (second));
    // The two runs must match byte for byte, header included.
    EXPECT_TRUE (first == second);

    // The second run's output is still on disk, so it can be read here.
    const auto wave = readStereoFloatWave (output);
    ASSERT_TRUE (wave);
    const auto peak = peakOf (*wave);
    EXPECT_GT (peak, 0.0f);
    EXPECT_TRUE (std::isfinite (peak));
}

TEST_F (RenderTool, ParametersPicturesAndStateReachTheProcessor)
{
    const auto plain = render ({ "--tail", "0.2" });
    ASSERT_TRUE (plain);
    ASSERT_GT (peakOf (*plain), 0.0f);

    // Volume 0 silences the output exactly, by name or by index.
    const auto silentByName = render ({ "--tail", "0.2", "--param", "Volume=0" });
    const auto silentByIndex = render ({ "--tail", "0.2", "--param", "17=0" });
    ASSERT_TRUE (silentByName && silentByIndex);
    EXPECT_EQ (peakOf (*silentByName), 0.0f);
    EXPECT_EQ (silentByName->samples, silentByIndex->samples);

    // Parameters apply in the order given: the last value counts.
    const auto loudAgain = render ({ "--tail", "0.2", "--param", "Volume=0", "--param", "Volume=0.5" });
    ASSERT_TRUE (loudAgain);
    EXPECT_EQ (loudAgain->samples, plain->samples);

    // A picture from an image file and one from a WAV file each change the sound of oscillator 1.
    const auto image = render ({ "--tail", "0.2", "--picture1", writeImage ("picture.PNG").getFullPathName() });
    const auto waveFile = writeWave ("render-test-picture.wav");
    const auto fromWave = render ({ "--tail", "0.2", "--picture1", waveFile.getFullPathName() });
    ASSERT_TRUE (image && fromWave);
    EXPECT_NE (image->samples, plain->samples);
    EXPECT_NE (fromWave->samples, plain->samples);
    // The image and the WAV must differ from each other, not only from the plain render.
    EXPECT_NE (fromWave->samples, image->samples);
    // Loading a WAV leaves a PNG copy in the renderer's pictures folder, as in the editor; this one goes again.
    juce::File (TARNAVEL_RENDER_EXECUTABLE)
        .getSiblingFile ("TVLImages")
        .getChildFile (waveFile.getFileName() + ".png")
        .deleteFile();

    // The state of a silent instance, raw and behind a bank or program header.
    auto processor = std::make_unique<TarnavelPlugin>();
    // A freshly made processor with Volume 0, so restoring its state must give the silent render.
    processor->setParameter (tarnavel::Volume, 0.0f);
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    ASSERT_FALSE (state.isEmpty()) << "the processor wrote no state";

    // Header sizes of 0, 160 and 60 put the state raw, behind a bank header, or behind a program
    // header. The header bytes are all 0xcc, so the restored sound depends only on the state bytes
    // after them.
    const std::pair<const char*, size_t> files[] = { { "state.bin", 0 }, { "state.fxb", 160 }, { "state.FXP", 60 } };
    for (const auto& [name, headerSize] : files)
    {
        SCOPED_TRACE (name);
        std::vector<uint8_t> bytes (headerSize, 0xcc);
        bytes.insert (bytes.end(), static_cast<const uint8_t*> (state.getData()),
                      static_cast<const uint8_t*> (state.getData()) + state.getSize());
        const auto restored = render ({ "--tail", "0.2", "--state", write (name, bytes).getFullPathName() });
        ASSERT_TRUE (restored);
        // Restoring each of the three files must reproduce the silent render sample for sample.
        EXPECT_EQ (restored->samples, silentByName->samples);
    }
}

TEST_F (RenderTool, TheWindowFollowsItsParametersFromEveryOption)
{
    const auto whole = render ({ "--tail", "0.2" });
    // 16384 / 65535 ≈ 0.250003815 and 32768 / 65535 ≈ 0.50000763. These are the values the next
    // render sets as text through Osc2Start and index 22.
    const auto byOption = render ({ "--tail", "0.2", "--window2", "16384:32768" });
    // The same values as text (a voice also starts at the start value times 65535, so the values must match).
    const auto byParameters = render (
        { "--tail", "0.2", "--param", "Osc2Start=0.250003815", "--param", "22=0.50000763" });
    ASSERT_TRUE (whole && byOption && byParameters);
    EXPECT_NE (byOption->samples, whole->samples) << "the window is heard";
    EXPECT_EQ (byParameters->samples, byOption->samples);

    // A state holding those values (and no pictures, so the shipped ones stay) plays the same window.
    const std::string text = R"(<Tarnavel 20="0.250003815" 22="0.50000763"/>)";
    // The text's length fills only the first of four little-endian count bytes, so the text must
    // stay under 256 bytes.
    std::vector<uint8_t> state { 'V', 'C', '2', '!', (uint8_t) text.size(), 0, 0, 0 };
    state.insert (state.end(), text.begin(), text.end());
    state.insert (state.end(), { 0, 0 });
    const auto restored = render ({ "--tail", "0.2", "--state", write ("window.bin", state).getFullPathName() });
    ASSERT_TRUE (restored);
    EXPECT_EQ (restored->samples, byOption->samples);
}

TEST_F (RenderTool, BadInputExitsWithTwoNamesTheProblemAndLeavesNoFile)
{
    // The chunk tag is one letter off MThd.
    const auto notMidi = write ("not.mid", { 'M', 'T', 'h', 'x', 0, 0, 0, 6 });
    // 159 bytes, one short of the 160-byte header a .fxb file needs.
    const auto shortBank = write ("short.fxb", std::vector<uint8_t> (159, 0));
    const auto brokenImage = write ("broken.png", { 0x89, 'P', 'N', 'G', 1, 2, 3 });
    // A RIFF WAVE head with no chunks after it.
    const auto brokenWave = write ("broken.wav", { 'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E' });
    std::vector<uint8_t> jpegStart { 0xff, 0xd8, 0xff, 0xe0 };
    // A JPEG start padded to 40 bytes, with no image data behind it.
    jpegStart.resize (40, 0x41);
    const auto brokenJpeg = write ("broken.jpg", jpegStart);
    // The framework picks its decoder by content: PNG bytes under another image extension are read as PNG.
    const auto pngInDisguise = write ("disguised.gif", { 0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0 });
    // This path is never created.
    const auto missing = folder.getChildFile ("missing.mid").getFullPathName();
    // Files past the readers' limits (sparse: they take no disk space), and files the loaders refuse.
    const auto sparse = [this] (const char* name, std::uintmax_t size)
    {
        const auto file = write (name, { 'M', 'T', 'h', 'd' });
        // resize_file extends the four-byte file to the full size without writing the rest.
        std::filesystem::resize_file (file.getFullPathName().toStdString(), size);
        return file;
    };
    // One byte past 64 MB, the limit named in the expected message.
    const auto hugeMidi = sparse ("huge.mid", (64u << 20) + 1);
    // One byte past the 16 MB state limit.
    const auto hugeState = sparse ("huge.fxb", (16u << 20) + 1);
    const auto hugePicture = sparse ("huge.png", (64u << 20) + 1);
    const auto notAState = write ("other.fxp", std::vector<uint8_t> (100, 'x'));
    const auto bytesOf = [] (const juce::MemoryBlock& block)
    { return std::vector<uint8_t> (block.begin(), block.end()); };
    // 65535 × 257 = 16842495 pixels, just over the 16777216 allowed.
    const auto widePicture = write ("wide.gif", bytesOf (pictureheaders::gifOfSize (65535, 257)));
    const auto twelveBits = write ("12-bit.wav", bytesOf (waveHeaderBytes (1, 1, 12, 3000)));
    const auto hugeChunk = write ("huge-chunk.wav", bytesOf (waveClaimingAHugeChunk()));
    // Every file the test writes itself, so strayFiles reports only what the renderer leaves
    // behind.
    const juce::StringArray fixtures { "note.mid",   "not.mid",       "short.fxb",  "broken.png",    "broken.wav",
                                       "broken.jpg", "disguised.gif", "huge.mid",   "huge.fxb",      "huge.png",
                                       "other.fxp",  "wide.gif",      "12-bit.wav", "huge-chunk.wav" };

    // Each case pairs an argument list with part of the expected message. Cases that build their
    // own lists leave out --midi or --out, or replace them with bad values.
    const std::pair<std::vector<juce::String>, std::string> cases[] = {
        { { "--midi", missing, "--out", output.getFullPathName() }, "--midi file not found" },
        { { "--midi", notMidi.getFullPathName(), "--out", output.getFullPathName() }, "not a standard MIDI file" },
        { withFiles ({ "--volume", "1" }), "unknown option '--volume'" },
        { withFiles ({ "--param", "49=1" }), "parameter index 49 is outside 0..48" },
        { withFiles ({ "--param", "Loudness=1" }), "unknown parameter 'Loudness'" },
        { withFiles ({ "--param", "Volume=half" }), "not a decimal number" },
        { withFiles ({ "--window1", "300:300" }), "start 300 is not below its end 300" },
        { withFiles ({ "--window2", "0:70000" }), "whole numbers 0..65535" },
        { withFiles ({ "--sample-rate", "0" }), "--sample-rate must be positive" },
        { withFiles ({ "--block-size", "-1" }), "--block-size must be positive" },
        { withFiles ({ "--state", folder.getChildFile ("none.fxb").getFullPathName() }), "--state file not found" },
        { withFiles ({ "--state", shortBank.getFullPathName() }), "shorter than its 160-byte header" },
        { withFiles ({ "--picture1", folder.getChildFile ("none.png").getFullPathName() }),
          "--picture1 file not found" },
        { withFiles ({ "--picture1", brokenImage.getFullPathName() }), "--picture1 file is not a readable image" },
        { withFiles ({ "--picture1", brokenJpeg.getFullPathName() }), "--picture1 file is not a readable image" },
        { withFiles ({ "--picture2", pngInDisguise.getFullPathName() }), "--picture2 file is not a readable image" },
        { withFiles ({ "--picture2", brokenWave.getFullPathName() }), "--picture2 file is not a readable WAV file" },
        { withFiles ({ "--picture2", folder.getFullPathName() }), "--picture2 file not found" },
        { { "--midi", hugeMidi.getFullPathName(), "--out", output.getFullPathName() },
          "--midi file is larger than 64 MB" },
        { withFiles ({ "--state", hugeState.getFullPathName() }), "--state file is larger than 16 MB" },
        { withFiles ({ "--state", notAState.getFullPathName() }), "--state file holds no state of this instrument" },
        { withFiles ({ "--picture1", hugePicture.getFullPathName() }), "--picture1 file is larger than 64 MB" },
        { withFiles ({ "--picture1", widePicture.getFullPathName() }),
          "--picture1 file has more than 16777216 pixels" },
        // The loader's own guards decide for the renderer too.
        { withFiles ({ "--picture2", twelveBits.getFullPathName() }), "--picture2 file is not a readable WAV file" },
        { withFiles ({ "--picture2", hugeChunk.getFullPathName() }), "--picture2 file is not a readable WAV file" },
        { withFiles ({ "--tail", "1e9" }), "longer than a WAV file can hold" },
        { { "--midi", midi.getFullPathName(), "--out", folder.getChildFile ("no/such/folder.wav").getFullPathName() },
          "folder of --out does not exist" },
        { { "--midi", midi.getFullPathName(), "--out", folder.getFullPathName() }, "--out names a folder" },
    };

    for (const auto& [arguments, message] : cases)
    {
        SCOPED_TRACE (message);
        const auto run = runRenderer (arguments);
        // Exit code 2 marks bad input. Exactly one newline means a single line of output.
        EXPECT_EQ (run.exitCode, 2);
        EXPECT_NE (run.output.find (message), std::string::npos) << run.output;
        EXPECT_EQ (std::count (run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        // Checked after every case, so a leftover file is traced to the run that left it.
        EXPECT_EQ (strayFiles (fixtures).joinIntoString (", "), "");
    }
}

TEST_F (RenderTool, WithoutArgumentsRendersTheDemoIntoTheCurrentFolder)
{
    // The working directory is restored right after the run, before any assertion can end the test
    // early.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    folder.setAsCurrentWorkingDirectory();
    // Standard output is captured too, so the demo's file name can be found in what it prints.
    const auto run = runRenderer ({}, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    previous.setAsCurrentWorkingDirectory();

    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_NE (run.output.find ("tarnavel-demo.wav"), std::string::npos) << run.output;

    const auto wave = readStereoFloatWave (folder.getChildFile ("tarnavel-demo.wav"));
    ASSERT_TRUE (wave);
    EXPECT_EQ (wave->sampleRate, 44100u);
    // More than five seconds of frames at 44100 Hz.
    EXPECT_GT (wave->frames(), 44100 * 5);
    EXPECT_GT (peakOf (*wave), 0.0f);
    EXPECT_TRUE (std::isfinite (peakOf (*wave)));
}

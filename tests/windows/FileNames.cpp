// tarnavel-file-names FOLDER: loads pictures and waves into the picture store, and saves them, through a folder
// and under names outside the ANSI code page (accented, Cyrillic and CJK letters), which Windows spells only in
// UTF-16. Builds for Linux and Windows; exits 0 when every file loaded as written and every save read back.

#include "image/PictureStore.h"
#include "image/WholeFile.h"
#include "tests/support/PictureHeaders.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <memory>

namespace
{
// C++20 u8 literals are char8_t, so they are reinterpreted as char for the framework's UTF-8
// pointer.
juce::String utf8 (const char8_t* text)
{
    return juce::String (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (text)));
}

int failures = 0;

// Every result is printed, passed or not, and each failure adds one to the count that decides the
// exit code.
void expect (bool condition, const juce::String& what)
{
    std::printf ("  %s: %s\n", condition ? "passed" : "FAILED", what.toRawUTF8());
    failures += condition ? 0 : 1;
}

void expectLoaded (const tarnavel::PictureLoad& load, const juce::File& file)
{
    // Needs both a change to the store and no problem; the error message is appended so a failure
    // shows its reason.
    expect (load.changed && load.problem.wasOk(), "loads " + file.getFileName() + " " + load.problem.getErrorMessage());
}

juce::Colour pixel (const tarnavel::PictureStore& store, int picture, int x, int y)
{
    return store.getPicture (picture).getPixelAt (x, y);
}

bool writeImage (const juce::File& file, juce::ImageFileFormat&& format, const juce::Image& image)
{
    juce::MemoryOutputStream out;
    // The image is encoded in memory first, and the file is written only if encoding succeeded.
    return format.writeImageToStream (image, out) && file.replaceWithData (out.getData(), out.getDataSize());
}

bool writeWave (const juce::File& file, const std::vector<float>& samples)
{
    juce::AudioBuffer<float> buffer (1, (int) samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        buffer.setSample (0, (int) i, samples[i]);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 32, {}, 0));
    return writer != nullptr && writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs ("usage: tarnavel-file-names FOLDER\n", stderr);
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI framework;

    // The folder is made under the argument, relative to the working directory, with a name that
    // needs letters outside the ANSI code page.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]).getChildFile (
        utf8 (u8"J\u00fcrgen \u041a\u0430\u0440\u0442\u0438\u043d\u043a\u0438 \u97f3"));
    // Removes anything left by an earlier run, so that createDirectory starts from an empty
    // folder.
    folder.deleteRecursively();
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "cannot make %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    const auto engine = std::make_unique<tarnavel::Engine>(); // larger than a Windows thread's stack
    const juce::CriticalSection callbackLock;
    // The store writes into the engine's picture tables and is given the lock to hold while doing
    // so.
    tarnavel::PictureStore store (*engine, callbackLock);

    // Files written by the framework, which names files in UTF-16 on Windows; read back by the store.
    juce::Image red (juce::Image::RGB, 32, 32, true);
    red.clear (red.getBounds(), juce::Colours::red);
    const auto png = folder.getChildFile (utf8 (u8"\u041a\u0430\u0440\u0442\u0438\u043d\u043a\u0430 \u00e9.png"));
    const auto jpeg = folder.getChildFile (utf8 (u8"\u0424\u043e\u0442\u043e \u5199\u771f.jpg"));
    const auto gif = folder.getChildFile (utf8 (u8"\u00c5ngstr\u00f6m \u52d5\u753b.gif"));
    const auto wave = folder.getChildFile (utf8 (u8"\u0412\u043e\u043b\u043d\u0430 \u00e4 \u6ce2.wav"));
    const auto gifBytes = pictureheaders::gifOfSize (16, 16);
    std::vector<float> ramp (1000);
    // The ramp ends at 999 / 1000 = 0.999f, the value the wave checks read back from the last
    // table entry.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i / 1000.0f;
    // && short-circuits, so the first failed write skips the rest and the single expectation
    // fails.
    expect (writeImage (png, juce::PNGImageFormat(), red) && writeImage (jpeg, juce::JPEGImageFormat(), red)
                && gif.replaceWithData (gifBytes.getData(), gifBytes.getSize()) && writeWave (wave, ramp),
            "fixtures written");

    expectLoaded (store.loadPictureFile (0, png), png);
    // The fixture is 32 by 32 but is read at (128, 128), so this depends on the store holding
    // pictures at its own, larger size.
    expect (pixel (store, 0, 128, 128) == juce::Colours::red, "the PNG's red");
    expectLoaded (store.loadPictureFile (1, jpeg), jpeg);
    // JPEG is lossy, so the red is checked with margins rather than for equality.
    expect (pixel (store, 1, 128, 128).getRed() > 240 && pixel (store, 1, 128, 128).getGreen() < 16, "the JPEG's red");
    // The GIF replaces the JPEG in slot 1.
    expectLoaded (store.loadPictureFile (1, gif), gif);
    expect (pixel (store, 1, 128, 128) == juce::Colours::black, "the GIF's black");
    expectLoaded (store.loadWaveFile (1, wave), wave);
    // Entry 65535 is the last of the 256 * 256 brightness entries and must hold the ramp's last
    // sample, 0.999f.
    expect (engine->pictureTables (1).brightness[65535].load() == 0.999f, "the wave's last sample");

    juce::MemoryBlock bytes;
    // Reads with a 1 << 20 byte limit; the byte count must equal the file's size on disk.
    expect (tarnavel::readWholeFile (png, 1 << 20, bytes).wasOk() && (int64_t) bytes.getSize() == png.getSize(),
            "the PNG read whole");

    // Saved by the store under such names, and loaded back.
    const auto savedPng = folder.getChildFile (
        utf8 (u8"\u0421\u043e\u0445\u0440\u0430\u043d\u0435\u043d\u043e \u4fdd\u5b58.png"));
    const auto savedWave = savedPng.withFileExtension ("wav");
    expect (store.savePictureAsPng (0, savedPng).wasOk() && savedPng.getSize() > 0, "saves " + savedPng.getFileName());
    // Slot 1 still holds the wave here; it must be saved before slot 1 is overwritten by the saved
    // PNG below.
    expect (store.savePictureAsWav (1, savedWave).wasOk() && savedWave.getSize() > 0,
            "saves " + savedWave.getFileName());
    expectLoaded (store.loadPictureFile (1, savedPng), savedPng);
    // Slot 0's red picture, saved and reloaded, must come back red away from the centre as well.
    expect (pixel (store, 1, 3, 250) == juce::Colours::red, "the saved PNG's red");
    expectLoaded (store.loadWaveFile (0, savedWave), savedWave);
    // The wave saved from slot 1 must bring back the same last sample when loaded into slot 0.
    expect (engine->pictureTables (0).brightness[65535].load() == 0.999f, "the saved wave's last sample");

    const auto missing = folder.getChildFile (utf8 (u8"\u65e0.png"));
    // The store must report this exact message for a name that does not exist.
    expect (store.loadPictureFile (0, missing).problem.getErrorMessage() == "not found", "a missing file is not found");

    // The folder is removed even when checks failed, so the next run starts clean.
    folder.deleteRecursively();
    std::printf ("file names: %s\n", failures == 0 ? "passed" : "FAILED");
    return failures == 0 ? 0 : 1;
}

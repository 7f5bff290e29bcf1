#include "FileReplacement.h"
#include "RegularFile.h"
#include "WaveFileCheck.h"
#include "WaveMapping.h"
#include "plugin/TarnavelPlugin.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

// A wave file into a picture's brightness table and its grey image, and a brightness table out to a wave file.
namespace
{
constexpr int tableSize = tarnavel::tableSize;
constexpr double wavSampleRate = 44100.0;
constexpr int wavBitsPerSample = 32; // the framework writes 32 bits as IEEE floats
// Files up to this many frames are read whole; longer ones frame by frame, only the frames the table takes.
constexpr int64_t wholeReadLimit = 1 << 20;
// The framework's reader decodes 8-, 16-, 24- and 32-bit samples only, and never ends a read whose frames are
// larger than its 5760-byte buffer (1441 channels of 32 bits); up to this many channels every frame fits.
constexpr unsigned maximumChannels = 1024;

bool readable (const juce::AudioFormatReader& reader)
{
    const auto bits = reader.bitsPerSample;
    return reader.sampleRate > 0.0 && reader.numChannels >= 1 && reader.numChannels <= maximumChannels
        && (bits == 8 || bits == 16 || bits == 24 || bits == 32) && reader.lengthInSamples >= 1;
}

// The first channel's value (integer samples read as -1..1) at each of the 65 536 nearest frames.
std::vector<float> readTableSamples (juce::AudioFormatReader& reader)
{
    const auto length = reader.lengthInSamples;
    std::vector<float> samples ((size_t) tableSize);

    if (length <= wholeReadLimit)
    {
        std::vector<float> whole ((size_t) length);
        float* channel = whole.data();
        if (! reader.read (&channel, 1, 0, (int) length))
            std::fill (whole.begin(), whole.end(), 0.0f);
        for (int i = 0; i < tableSize; ++i)
            samples[(size_t) i] = whole[(size_t) tarnavel::nearestFrame (i, length)];
        return samples;
    }

    for (int i = 0; i < tableSize; ++i)
    {
        float* channel = samples.data() + i;
        if (! reader.read (&channel, 1, tarnavel::nearestFrame (i, length), 1))
            *channel = 0.0f;
    }
    return samples;
}
} // namespace

void TarnavelPlugin::loadWaveFile (int picture, const juce::File& file)
{
    if ((picture != 0 && picture != 1) || ! tarnavel::isRegularFile (file))
        return;

    auto stream = file.createInputStream();
    if (stream == nullptr || ! tarnavel::chunksFitInStream (*stream))
        return;

    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (stream.release(), true));
    if (reader == nullptr || ! readable (*reader))
        return;

    const auto samples = readTableSamples (*reader);
    {
        // The wave becomes the brightness table and a grey picture; hue and saturation stay as they were.
        const juce::ScopedLock writing (pictureWriteLock);
        const auto& live = engine.pictureTables (picture);
        auto& spare = engine.spareTables (picture);
        juce::Image grey (getPicture (picture).getFormat(), pictureSize, pictureSize, false);
        {
            const juce::Image::BitmapData pixels (grey, juce::Image::BitmapData::writeOnly);
            for (int i = 0; i < tableSize; ++i)
            {
                const float v = tarnavel::limitedSample (samples[(size_t) i]);
                spare.brightness[i].store (v, std::memory_order_relaxed);
                spare.hue[i].store (live.hue[i].load (std::memory_order_relaxed), std::memory_order_relaxed);
                spare.saturation[i].store (live.saturation[i].load (std::memory_order_relaxed), std::memory_order_relaxed);
                const auto g = tarnavel::greyLevel (v);
                pixels.setPixelColour (i & 255, i >> 8, juce::Colour (g, g, g));
            }
        }
        publishPicture (picture, grey, NewTables::alreadyInSpare);
    }
    sendChangeMessage();

    const auto pngName = file.getFileName() + ".png";
    const auto png = juce::File (picturesFolder).getChildFile (pngName);
    // A folder of that name is removed only when it is empty: its contents are not ours to delete.
    if (png.isDirectory())
        png.deleteFile();
    writePictureAsPng (picture, png);
    recordPictureFileName (picture, pngName);
}

void TarnavelPlugin::savePictureAsWav (int picture, const juce::File& file)
{
    if (picture != 0 && picture != 1)
        return;

    juce::AudioBuffer<float> table (1, tableSize);
    const auto& brightness = engine.pictureTables (picture).brightness;
    for (int i = 0; i < tableSize; ++i)
        table.setSample (0, i, brightness[i].load (std::memory_order_relaxed));

    juce::MemoryBlock wavBytes;
    {
        auto stream = std::make_unique<juce::MemoryOutputStream> (wavBytes, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            juce::WavAudioFormat().createWriterFor (stream.get(), wavSampleRate, 1, wavBitsPerSample, {}, 0));
        if (writer == nullptr)
            return;
        stream.release(); // the writer owns it now, and completes the header when it goes
        if (! writer->writeFromAudioSampleBuffer (table, 0, tableSize))
            return;
    }
    tarnavel::replaceFileContents (file, wavBytes);
}

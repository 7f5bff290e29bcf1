#include "WaveFiles.h"

#include "FileReplacement.h"
#include "RegularFile.h"
#include "WaveFileCheck.h"
#include "WaveMapping.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace tarnavel
{
namespace
{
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
            samples[(size_t) i] = whole[(size_t) nearestFrame (i, length)];
        return samples;
    }

    for (int i = 0; i < tableSize; ++i)
    {
        float* channel = samples.data() + i;
        if (! reader.read (&channel, 1, nearestFrame (i, length), 1))
            *channel = 0.0f;
    }
    return samples;
}

// The one place that decides whether a wave file is read.
std::unique_ptr<juce::AudioFormatReader> openUsableWave (const juce::File& file, juce::Result& problem)
{
    problem = juce::Result::ok();
    if (! file.existsAsFile())
        problem = juce::Result::fail ("not found");
    else if (! isRegularFile (file))
        problem = juce::Result::fail ("is not a regular file");
    if (problem.failed())
        return {};

    auto stream = file.createInputStream();
    if (stream == nullptr)
    {
        problem = juce::Result::fail ("could not be read");
        return {};
    }

    std::unique_ptr<juce::AudioFormatReader> reader;
    if (chunksFitInStream (*stream))
        reader.reset (juce::WavAudioFormat().createReaderFor (stream.release(), true));
    if (reader == nullptr || ! readable (*reader))
    {
        problem = juce::Result::fail ("is not a readable WAV file");
        return {};
    }
    return reader;
}
} // namespace

juce::Result checkWaveFile (const juce::File& file)
{
    auto problem = juce::Result::ok();
    openUsableWave (file, problem);
    return problem;
}

std::optional<std::vector<float>> readWaveTable (const juce::File& file, juce::Result& problem)
{
    const auto reader = openUsableWave (file, problem);
    if (reader == nullptr)
        return {};
    return readTableSamples (*reader);
}

juce::Result writeWaveFile (const std::vector<float>& table, const juce::File& file)
{
    juce::AudioBuffer<float> samples (1, (int) table.size());
    for (size_t i = 0; i < table.size(); ++i)
        samples.setSample (0, (int) i, table[i]);

    juce::MemoryBlock wavBytes;
    {
        auto stream = std::make_unique<juce::MemoryOutputStream> (wavBytes, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            juce::WavAudioFormat().createWriterFor (stream.get(), wavSampleRate, 1, wavBitsPerSample, {}, 0));
        if (writer == nullptr)
            return juce::Result::fail ("could not be written (no wave writer)");
        stream.release(); // the writer owns it now, and completes the header when it goes
        if (! writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()))
            return juce::Result::fail ("could not be written (the samples did not encode)");
    }
    return replaceFileContents (file, wavBytes);
}
} // namespace tarnavel

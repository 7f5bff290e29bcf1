#include "OfflineRender.h"

#include "BlockSchedule.h"
#include "RenderProgress.h"
#include "image/PictureFiles.h"
#include "image/WholeFile.h"
#include "image/WaveFiles.h"
#include "plugin/StateCodec.h"
#include "plugin/TarnavelPlugin.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>
#include <optional>

namespace tarnavel::render
{
namespace
{
// A RIFF file's sizes are 32 bits: stereo float frames of 8 bytes, with room for the header chunks.
constexpr int64_t maximumFrames = (int64_t { 0xffffffff } - 4096) / 8;

RenderResult failure (std::string message, int exitCode = badInputExitCode)
{
    return { exitCode, std::move (message), {}, 0 };
}

std::string describe (const juce::File& file)
{
    std::string text (1, '\'');
    text += file.getFullPathName().toStdString();
    text += '\'';
    return text;
}

// The one-line error about a file an option names: "--picture1 file is not a readable image: '/x/y.png'".
std::string fileError (const std::string& option, const juce::Result& problem, const juce::File& file)
{
    return option + " file " + problem.getErrorMessage().toStdString() + ": " + describe (file);
}

// The state bytes a --state file holds: raw, or a bank (.fxb) or program (.fxp) file without its header.
std::optional<juce::MemoryBlock> readStateFile (const juce::File& file, std::string& error)
{
    const auto header = file.hasFileExtension ("fxb") ? state::bankHeaderSize
                      : file.hasFileExtension ("fxp") ? state::programHeaderSize
                                                      : 0;
    juce::MemoryBlock data;
    auto read = state::readStateFile (file, header, data);
    if (read.wasOk() && ! state::holdsState (data.getData(), data.getSize()))
        read = juce::Result::fail ("holds no state of this instrument");
    if (read.wasOk())
        return data;
    error = fileError ("--state", read, file);
    return std::nullopt;
}

bool isImageFile (const juce::File& file)
{
    return file.hasFileExtension ("png") || file.hasFileExtension ("jpg") || file.hasFileExtension ("gif");
}

// Picture files load as the editor's Load button loads them, checked by the loaders' own checks; here a file
// that does not decode is an error too.
std::string checkPictureFile (int picture, const juce::File& file)
{
    // A decoded image stays in the image cache, so the processor's own load reuses it.
    const auto problem = isImageFile (file) ? readImageFile (file).problem : checkWaveFile (file);
    return problem.wasOk() ? std::string() : fileError ("--picture" + std::to_string (picture + 1), problem, file);
}

void applyOptions (TarnavelPlugin& plugin, const RenderOptions& options, const std::optional<juce::MemoryBlock>& state)
{
    if (state)
        plugin.setStateInformation (state->getData(), (int) state->getSize());

    for (int k = 0; k < 2; ++k)
    {
        if (! options.pictureFiles[k])
            continue;
        const auto file = fileFromArgument (*options.pictureFiles[k]);
        if (isImageFile (file))
            plugin.loadPictureFile (k, file);
        else
            plugin.loadWaveFile (k, file);
    }

    for (const auto& setting : options.parameters)
        plugin.setParameter (setting.index, setting.value);

    for (int k = 0; k < 2; ++k)
        if (options.windows[k])
            setWindowParameters (plugin, k, *options.windows[k]);
}

// Plays the events block by block through the processor's callback and hands every block to the writer.
bool renderBlocks (TarnavelPlugin& plugin, const RenderOptions& options, std::span<const TimedMidiEvent> events,
                   int64_t totalFrames, juce::AudioFormatWriter& writer)
{
    const auto blockFrames = (int) std::min<int64_t> (options.blockSize, totalFrames);
    juce::AudioBuffer<float> buffer (2, blockFrames);
    juce::MidiBuffer midi;
    RenderProgress progress (totalFrames, options.sampleRate);
    bool written = true;

    forEachBlock (totalFrames, options.blockSize, events,
                  [&] (int64_t blockStart, int numFrames, std::span<const TimedMidiEvent> blockEvents)
                  {
        if (! written)
            return;

        buffer.setSize (2, numFrames, false, false, true);
        midi.clear();
        for (const auto& event : blockEvents)
            midi.addEvent (event.bytes.data(), event.size, (int) (event.sampleIndex - blockStart));

        {
            // Hosts hold the callback lock around every block.
            const juce::ScopedLock lock (plugin.getCallbackLock());
            plugin.processBlock (buffer, midi);
        }

        written = writer.writeFromAudioSampleBuffer (buffer, 0, numFrames);
        progress.update (blockStart + numFrames);
    });

    progress.finish();
    return written;
}
} // namespace

void setWindowParameters (TarnavelPlugin& plugin, int picture, WindowSetting window)
{
    const int k = picture == 0 ? 0 : 1;
    plugin.setParameter (windowStartParameter[k], markerValue (window.start));
    plugin.setParameter (windowEndParameter[k], markerValue (window.end));
}

juce::File fileFromArgument (const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (juce::CharPointer_UTF8 (path.c_str())));
}

MidiFileEvents loadMidiFile (const std::string& path, uint32_t sampleRate)
{
    const auto file = fileFromArgument (path);
    juce::MemoryBlock data;
    if (const auto read = readWholeFile (file, maximumMidiFileBytes, data); read.failed())
        return { {}, fileError ("--midi", read, file) };

    auto result = readMidiFileEvents ({ static_cast<const uint8_t*> (data.getData()), data.getSize() }, sampleRate);
    if (! result.error.empty())
        result.error = "--midi file " + describe (file) + ": " + result.error;
    return result;
}

int64_t renderLength (std::span<const TimedMidiEvent> events, double tailSeconds, uint32_t sampleRate)
{
    const auto lastIndex = events.empty() ? int64_t { 0 } : events.back().sampleIndex;
    const auto tailFrames = tailSeconds * sampleRate;
    if (! (tailFrames <= (double) maximumFrames))
        return -1;

    const auto total = std::max<int64_t> (1, lastIndex + std::llround (tailFrames));
    return total <= maximumFrames ? total : -1;
}

RenderResult renderToFile (const RenderOptions& options, std::span<const TimedMidiEvent> events)
{
    // Everything the command line names is checked before the processor exists.
    const auto outFile = fileFromArgument (options.outFile);
    if (outFile.isDirectory())
        return failure ("--out names a folder: " + describe (outFile));
    if (! outFile.getParentDirectory().isDirectory())
        return failure ("the folder of --out does not exist: " + describe (outFile));

    std::optional<juce::MemoryBlock> state;
    if (options.stateFile)
    {
        std::string error;
        state = readStateFile (fileFromArgument (*options.stateFile), error);
        if (! state)
            return failure (error);
    }

    for (int k = 0; k < 2; ++k)
        if (options.pictureFiles[k])
            if (auto error = checkPictureFile (k, fileFromArgument (*options.pictureFiles[k])); ! error.empty())
                return failure (error);

    const auto totalFrames = renderLength (events, options.tailSeconds, options.sampleRate);
    if (totalFrames < 0)
        return failure ("the render would be longer than a WAV file can hold");

    // The processor comes up as in a host: construction, the rate, then the program again at that rate.
    auto plugin = std::make_unique<TarnavelPlugin>();
    plugin->setRateAndBufferSizeDetails (options.sampleRate, options.blockSize);
    plugin->prepareToPlay (options.sampleRate, options.blockSize);
    plugin->setCurrentProgram (0);
    applyOptions (*plugin, options, state);

    // Written beside the target and moved into place only when complete.
    const juce::TemporaryFile temporary (outFile, juce::TemporaryFile::useHiddenFile);
    auto stream = temporary.getFile().createOutputStream();
    if (stream == nullptr || stream->failedToOpen())
        return failure ("cannot write beside --out file " + describe (outFile));

    auto* const rawStream = stream.get();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (rawStream, options.sampleRate, 2, 32, {}, 0));
    if (writer == nullptr)
        return failure ("cannot create a WAV writer for " + describe (outFile), writeFailureExitCode);
    stream.release(); // the writer owns it now

    auto written = renderBlocks (*plugin, options, events, totalFrames, *writer);
    plugin->releaseResources();

    written = written && writer->flush() && rawStream->getStatus().wasOk();
    writer.reset();

    if (! written)
        return failure ("writing " + describe (outFile) + " failed", writeFailureExitCode);
    if (! temporary.overwriteTargetFileWithTemporary())
        return failure ("cannot move the render into place at " + describe (outFile), writeFailureExitCode);

    return { 0, {}, outFile, totalFrames };
}
} // namespace tarnavel::render

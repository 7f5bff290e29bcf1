#pragma once

#include "MidiFileEvents.h"
#include "RenderOptions.h"

#include <juce_core/juce_core.h>

#include <span>
#include <string>

class TarnavelPlugin;

namespace tarnavel::render
{
// Exit codes: bad input (arguments, files) and a failure while writing the output.
constexpr int badInputExitCode = 2;
constexpr int writeFailureExitCode = 1;

struct RenderResult
{
    int exitCode = 0;
    std::string error;  // one line, empty on success
    juce::File written; // the output file on success
    int64_t frames = 0;
};

// Anything larger cannot be a MIDI file worth rendering, and is not read into memory.
constexpr int64_t maximumMidiFileBytes = 64 * 1024 * 1024;

// Reads and places the events of a MIDI file; the error names the file.
MidiFileEvents loadMidiFile (const std::string& path, uint32_t sampleRate);

// Frames a render holds: the last event's index plus the tail, at least one; -1 beyond a WAV file's reach.
int64_t renderLength (std::span<const TimedMidiEvent> events, double tailSeconds, uint32_t sampleRate);

// Builds the processor as a host does, applies the options in their order, plays the events through its
// block callback and writes the stereo float WAV file; on any error no output file is left behind.
RenderResult renderToFile (const RenderOptions& options, std::span<const TimedMidiEvent> events);

// Sets the picture's start and end parameters to window.start / 65535 and window.end / 65535; the picture's
// window follows them, as it follows them from every other source.
void setWindowParameters (TarnavelPlugin& plugin, int picture, WindowSetting window);

// A path from the command line: relative paths start at the current folder.
juce::File fileFromArgument (const std::string& path);
} // namespace tarnavel::render

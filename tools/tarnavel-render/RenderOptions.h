#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnavel::render
{
struct ParameterSetting
{
    int index;
    float value;
};

struct WindowSetting
{
    int32_t start;
    int32_t end;
};

// Everything the command line asks for, checked for form but not yet for the files it names.
struct RenderOptions
{
    std::string midiFile, outFile;
    std::optional<std::string> stateFile;
    std::optional<std::string> pictureFiles[2];
    std::vector<ParameterSetting> parameters; // in the order given
    std::optional<WindowSetting> windows[2];
    uint32_t sampleRate = 44100;
    int blockSize = 512;
    double tailSeconds = 2.0;
};

struct ParsedCommandLine
{
    std::optional<RenderOptions> options; // empty on error
    std::string error;
};

// Whole-number rates only: the WAV header stores an integer, and the byte rate must fit 32 bits.
constexpr uint32_t maximumSampleRate = 0x7fffffff / 8;

ParsedCommandLine parseCommandLine (const std::vector<std::string>& arguments);
} // namespace tarnavel::render

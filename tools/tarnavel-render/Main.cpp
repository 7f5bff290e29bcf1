#include "DemoPhrase.h"
#include "OfflineRender.h"
#include "engine/Parameters.h"
#include "plugin/TarnavelPlugin.h"

#include <juce_events/juce_events.h>

#include <cstdio>

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#endif

namespace
{
using namespace tarnavel::render;

constexpr auto demoFileName = "tarnavel-demo.wav";
// The second picture of the demo, when the shipped pictures hold it; the first is the default program's.
constexpr auto demoSecondPicture = "sine.png";

int reportError (const std::string& message, int exitCode)
{
    std::fprintf (stderr, "tarnavel-render: %s\n", message.c_str());
    return exitCode;
}

int renderFromCommandLine (const std::vector<std::string>& arguments)
{
    const auto parsed = parseCommandLine (arguments);
    if (! parsed.options)
        return reportError (parsed.error, badInputExitCode);

    const auto midi = loadMidiFile (parsed.options->midiFile, parsed.options->sampleRate);
    if (! midi.error.empty())
        return reportError (midi.error, badInputExitCode);

    const auto result = renderToFile (*parsed.options, midi.events);
    return result.error.empty() ? 0 : reportError (result.error, result.exitCode);
}

int renderDemo()
{
    RenderOptions options;
    options.outFile = demoFileName;
    // A little below the default volume, so that the chord's peaks stay under full scale.
    options.parameters.push_back ({ tarnavel::Volume, 0.4f });

    const juce::File pictures (TarnavelPlugin::picturesFolderBesideModule());
    if (const auto second = pictures.getChildFile (demoSecondPicture); second.existsAsFile())
        options.pictureFiles[1] = second.getFullPathName().toStdString();

    const auto result = renderToFile (options, demoPhrase (options.sampleRate));
    if (! result.error.empty())
        return reportError (result.error, result.exitCode);

    std::printf ("tarnavel-render: wrote %s: %.2f s of stereo 32-bit float at %u Hz (%lld frames), pictures from %s\n",
                 result.written.getFullPathName().toRawUTF8(), (double) result.frames / options.sampleRate,
                 options.sampleRate, (long long) result.frames,
                 pictures.isDirectory() ? pictures.getFullPathName().toRawUTF8()
                                        : "nowhere (no TVLImages folder beside the renderer)");
    return 0;
}

// The arguments after the program's name, in UTF-8.
std::vector<std::string> commandLineArguments ([[maybe_unused]] int argc, [[maybe_unused]] char** argv)
{
#if JUCE_WINDOWS
    // Windows gives main its arguments in the ANSI code page, which cannot spell every file name: ask for UTF-16.
    int count = 0;
    auto** wide = CommandLineToArgvW (GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide != nullptr && i < count; ++i)
        arguments.push_back (juce::String (wide[i]).toStdString());
    LocalFree (wide);
    return arguments;
#else
    return { argv + 1, argv + argc };
#endif
}
} // namespace

int main (int argc, char** argv)
{
    // The processor's pictures and change messages want the framework's message system.
    const juce::ScopedJuceInitialiser_GUI framework;

    const auto arguments = commandLineArguments (argc, argv);
    if (arguments.empty())
        return renderDemo();

    return renderFromCommandLine (arguments);
}

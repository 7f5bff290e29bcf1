// tarnavel-editor-offer yes|no: whether a processor made for VST3 offers its editor in this session, as the
// argument expects. The VST3 wrapper makes no view where the processor has no editor. A processor made for VST2
// always reports one: hosts read that flag with the plug-in's identity, and its entry refuses to open the editor.

#include "plugin/TarnavelPlugin.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
bool offersEditor (juce::AudioProcessor::WrapperType format)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (format);
    const auto plugin = std::make_unique<TarnavelPlugin>(); // larger than a Windows thread's stack
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return plugin->hasEditor();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2 || (std::strcmp (argv[1], "yes") != 0 && std::strcmp (argv[1], "no") != 0))
    {
        std::fputs ("usage: tarnavel-editor-offer yes|no\n", stderr);
        return 2;
    }
    const bool expected = std::strcmp (argv[1], "yes") == 0;

    const juce::ScopedJuceInitialiser_GUI framework;
    const bool vst3 = offersEditor (juce::AudioProcessor::wrapperType_VST3);
    const bool vst2 = offersEditor (juce::AudioProcessor::wrapperType_VST);
    std::printf ("VST3 processor offers an editor: %s (expected %s); VST2: %s (expected yes)\n", vst3 ? "yes" : "no",
                 argv[1], vst2 ? "yes" : "no");
    return vst3 == expected && vst2 ? 0 : 1;
}

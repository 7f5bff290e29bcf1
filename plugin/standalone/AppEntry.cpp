// The app's entry point on Windows, in place of the framework's: where the display cannot hold the framework's
// windows (plugin/EditorDisplay.h) the app says so on its error output and ends, instead of crashing.

#include "plugin/EditorDisplay.h"

#include <juce_events/juce_events.h>

#include <cstdio>

juce::JUCEApplicationBase* juce_CreateApplication();

extern "C" JUCE_MAIN_FUNCTION
{
    if (! tarnavel::displayCanHoldEditor())
    {
        std::fputs ("Tarnavel: this session has no display that can show the app's window\n", stderr);
        return 1;
    }

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (JUCE_MAIN_FUNCTION_ARGS);
}

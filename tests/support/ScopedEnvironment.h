#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

// An environment variable set for a scope, and put back as it was after it.
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* variable, const juce::String& value) : name (variable)
    {
        if (const char* old = std::getenv (variable))
            previous = old;
        setenv (variable, value.toRawUTF8(), 1);
    }

    ~ScopedEnvironment()
    {
        if (previous)
            setenv (name.c_str(), previous->c_str(), 1);
        else
            unsetenv (name.c_str());
    }

    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};

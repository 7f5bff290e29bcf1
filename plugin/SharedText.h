#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <utility>

// A text that one thread sets while others read it (a program's name and picture file names: a host's thread
// restoring a state, the message thread loading a picture, a host asking for the name). Every read is a whole
// copy; never used on the audio thread. It reads and compares like the juce::String it holds.
class SharedText
{
public:
    explicit SharedText (const char* initial) : text (initial) {}

    juce::String get() const
    {
        const std::scoped_lock reading (lock);
        return text;
    }

    void set (juce::String newText)
    {
        const std::scoped_lock writing (lock);
        std::swap (text, newText); // the old text is freed after the lock is let go
    }

    operator juce::String () const { return get(); }
    SharedText& operator= (const juce::String& newText)
    {
        set (newText);
        return *this;
    }

    friend bool operator== (const SharedText& shared, const juce::String& other) { return shared.get() == other; }
    friend bool operator== (const SharedText& shared, const char* other) { return shared.get() == other; }

private:
    mutable std::mutex lock;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE (SharedText)
};

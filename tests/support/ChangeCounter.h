#pragma once

#include <juce_events/juce_events.h>

// Counts the change notifications a broadcaster delivers; deliver() hands over a pending one at once.
class ChangeCounter : public juce::ChangeListener
{
public:
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }

    int deliver()
    {
        broadcaster.dispatchPendingMessages();
        return count;
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    int count = 0;

private:
    juce::ChangeBroadcaster& broadcaster;
};

#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

// A change message that any thread may ask for. Posting one takes the framework's message-queue lock and may
// allocate, which a host's audio thread (where hosts automate parameters) must never do: away from the
// message thread the request only sets a flag, and the message thread turns it into the change message.
class AnyThreadChangeMessage : private juce::Timer
{
public:
    explicit AnyThreadChangeMessage (juce::ChangeBroadcaster& broadcaster);
    ~AnyThreadChangeMessage() override;

    // On the message thread: sendChangeMessage at once. Elsewhere: no lock, no allocation, no system call;
    // the message sent within one tick.
    void send() noexcept;

    // On the message thread: a change message asked for on either path is delivered to the listeners before
    // this returns. Elsewhere nothing: the message thread delivers it within one tick. Takes the framework's
    // lock to ask which thread this is: never on the audio thread.
    void deliverPendingOnMessageThread();

    static constexpr int tickMilliseconds = 20;

private:
    void timerCallback() override;

    juce::ChangeBroadcaster& target;
    std::atomic<bool> pending { false };
    // Which thread is the message thread, as last seen on it: the framework's own answer takes a lock.
    std::atomic<juce::Thread::ThreadID> messageThread { nullptr };

    JUCE_DECLARE_NON_COPYABLE (AnyThreadChangeMessage)
};

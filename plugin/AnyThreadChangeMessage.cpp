/*
 * Delivers a broadcaster's change message for requests made on any thread. send compares the
 * caller with the cached message-thread id and otherwise only sets the pending flag, which the
 * timer or deliverPendingOnMessageThread clears on the message thread.
 */
#include "AnyThreadChangeMessage.h"

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
}

AnyThreadChangeMessage::AnyThreadChangeMessage (juce::ChangeBroadcaster& broadcaster) : target (broadcaster)
{
    // When it is built off the message thread, the id stays null until the first tick, so sends
    // before that only set the flag.
    if (juce::MessageManager::existsAndIsCurrentThread())
        messageThread.store (juce::Thread::getCurrentThreadId(), relaxed);

    startTimer (tickMilliseconds);
}

AnyThreadChangeMessage::~AnyThreadChangeMessage() { stopTimer(); }

void AnyThreadChangeMessage::send() noexcept
{
    if (juce::Thread::getCurrentThreadId() == messageThread.load (relaxed))
        target.sendChangeMessage();
    else
        pending.store (true, relaxed);
}

void AnyThreadChangeMessage::deliverPendingOnMessageThread()
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    messageThread.store (juce::Thread::getCurrentThreadId(), relaxed);
    if (pending.exchange (false, relaxed))
        target.sendChangeMessage();
    target.dispatchPendingMessages();
}

void AnyThreadChangeMessage::timerCallback()
{
    messageThread.store (juce::Thread::getCurrentThreadId(), relaxed);
    if (pending.exchange (false, relaxed))
        target.sendChangeMessage();
}

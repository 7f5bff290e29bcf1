// A host that restores states on a thread of its own, while the editor is open and painting and the audio
// callback runs. The thread sanitizer build runs this too: there every unguarded access fails it.

#include "EditorFixture.h"
#include "tests/state/StateBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace juce
{
// The framework's own step of its message loop (declared in its sources only).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using namespace juce;
using namespace statebytes;

namespace
{
// Counts the processor's change notifications by the thread they arrive on.
struct NotificationThreads : ChangeListener
{
    void changeListenerCallback (ChangeBroadcaster*) override
    {
        (MessageManager::existsAndIsCurrentThread() ? onMessageThread : elsewhere) += 1;
    }
    std::atomic<int> onMessageThread { 0 }, elsewhere { 0 };
};

struct SavedSession
{
    Colour picture2;
    float volume;
    const char* name;

    Bytes state() const
    {
        const Bytes pixel { picture2.getBlue(), picture2.getGreen(), picture2.getRed() };
        const auto text = "<Tarnavel progname=\"" + std::string (name) + "\" 17=\"" + std::to_string (volume) + "\"/>";
        return concat ({ { 3, 3 }, uniformPart ({ 10, 20, 30 }), uniformPart (pixel), xmlBlock (text) });
    }
};

void deliverMessages()
{
    while (dispatchNextMessageOnSystemQueue (true))
    {
    }
}
} // namespace

TEST (EditorThreads, StatesRestoredOnAHostThreadReachTheOpenEditorOnTheMessageThread)
{
    EditorFixture f;
    auto& editor = *f.editor;
    auto& view = editor.pictures[0].view;
    NotificationThreads notifications;
    f.plugin->addChangeListener (&notifications);

    const SavedSession sessions[] = { { Colours::red, 0.25f, "Red" }, { Colours::blue, 0.75f, "Blue" } };
    const Bytes states[] = { sessions[0].state(), sessions[1].state() };
    constexpr int restores = 41; // the last one is the second session

    // The host's audio thread, as the wrappers call the block callback.
    f.plugin->prepareToPlay (44100.0, 256);
    std::atomic<bool> playing { true };
    std::thread audio (
        [&]
        {
        AudioBuffer<float> buffer (2, 256);
        MidiBuffer midi;
        midi.ensureSize (64);
        for (int block = 0; playing.load(); ++block)
        {
            if (block % 50 == 0)
                midi.addEvent (MidiMessage::noteOn (1, 48 + block / 50 % 24, (uint8) 100), 0);
            const ScopedLock processing (f.plugin->getCallbackLock());
            f.plugin->processBlock (buffer, midi);
        }
    });

    // The host loading a project on a worker thread: restores, asks for the name, saves, selects the program.
    std::atomic<bool> restoring { true };
    std::thread host (
        [&]
        {
        for (int i = 0; i < restores; ++i)
        {
            const auto& state = states[i % 2];
            f.plugin->setStateInformation (state.data(), (int) state.size());
            EXPECT_TRUE (f.plugin->getProgramName (0).isNotEmpty());
            MemoryBlock saved;
            f.plugin->getStateInformation (saved);
            f.plugin->setCurrentProgram (0);
        }
        restoring = false;
    });

    // Meanwhile the user paints strokes on picture 1, the editor draws itself and the host's program list shows
    // the program's name.
    for (int stroke = 0; restoring.load(); ++stroke)
    {
        EXPECT_TRUE (f.plugin->getProgramName (0).isNotEmpty());
        const Point<float> at { (float) (20 + stroke * 7 % 200), (float) (30 + stroke * 13 % 200) };
        editor.mouseDown (mouseEvent (view, at, leftButton));
        editor.mouseDrag (mouseEvent (view, at + Point<float> (9.0f, 4.0f), leftButton));
        editor.mouseUp (mouseEvent (view, at + Point<float> (9.0f, 4.0f), leftButton));
        editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        deliverMessages();
    }
    host.join();
    playing = false;
    audio.join();

    // The last restore reaches the editor within a few ticks of the message thread.
    const auto& last = sessions[(restores - 1) % 2];
    const auto deadline = Time::getMillisecondCounter() + 5000;
    while (editor.volumeSlider.getValue() != (double) last.volume && Time::getMillisecondCounter() < deadline)
    {
        deliverMessages();
        Thread::sleep (5);
    }

    EXPECT_EQ (notifications.elsewhere.load(), 0) << "editor code ran on the host's thread";
    EXPECT_GT (notifications.onMessageThread.load(), 0);
    EXPECT_EQ (editor.volumeSlider.getValue(), (double) last.volume);
    EXPECT_EQ (f.plugin->getProgramName (0), last.name);

    // What the user sees of picture 2, which nobody painted: the last state's colour.
    const auto snapshot = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    const auto& view2 = editor.pictures[1].view;
    const auto centre = editor.getLocalArea (&view2, view2.getLocalBounds()).getCentre();
    EXPECT_EQ (snapshot.getPixelAt (centre.x, centre.y), last.picture2);

    f.plugin->removeChangeListener (&notifications);
}

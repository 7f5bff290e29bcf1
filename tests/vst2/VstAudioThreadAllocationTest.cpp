// What a host's audio thread calls (events, parameter automation, processReplacing) allocates nothing in the
// module, also while the editor is open and refreshes from every change. The allocation functions of this
// program count, per thread, what the loaded module allocates too.

#include "ScriptedHost.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

// After the test framework: its names clash with the macros of the X headers.
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace vsthost;

namespace
{
class VstAudioThreadAllocation : public ::testing::Test
{
protected:
    void SetUp() override { resetScript(); }
};

// Xlib is made ready for threads before anything in the program touches it, the loaded framework included.
const bool xlibForThreads = XInitThreads() != 0;

// X errors of the host's and the plug-in's connections alike: counted, so that any fails the test.
std::atomic<int> xErrors { 0 };

// A host's top-level window, for the editor to live in.
class HostWindow
{
public:
    HostWindow()
        : display ((XSetErrorHandler ([] (Display*, XErrorEvent*) { return ++xErrors, 0; }), XOpenDisplay (nullptr)))
    {
        if (display == nullptr)
            return;
        // A desktop's window manager creates these atoms, which the framework only looks up.
        for (const auto* name :
             { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
               "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
            XInternAtom (display, name, False);
        const auto screen = DefaultScreen (display);
        window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, 600, 380, 0,
                                      BlackPixel (display, screen), WhitePixel (display, screen));
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~HostWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    void drainEvents() const
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
        }
    }

    Display* display;
    Window window = 0;
};
} // namespace

TEST_F (VstAudioThreadAllocation, TheCounterSeesWhatTheModuleAllocates)
{
    const Instance effect;
    void* data = nullptr;
    allocationcounter::start();
    const auto size = effect.dispatch (Vst2::effGetChunk, 0, 0, &data);
    const auto counted = allocationcounter::stop();

    EXPECT_GT (size, 0);
    EXPECT_GT (counted, 0) << "the module's allocations are not counted, so no count below can fail";
}

TEST_F (VstAudioThreadAllocation, EventsAutomationAndBlocksAllocateNothingWithTheEditorOpen)
{
    ASSERT_TRUE (xlibForThreads);
    const HostWindow host;
    ASSERT_NE (host.display, nullptr) << "no X display (ctest runs this through tools/with-test-display.sh)";

    const Instance effect;
    effect.dispatch (Vst2::effOpen);
    effect.resume (44100.0f, 256);
    ASSERT_EQ (effect.dispatch (Vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (host.window)), 1);

    std::atomic<bool> finished { false };
    long allocations = -1;
    float loudest = 0.0f;
    std::thread audioThread (
        [&]
        {
        std::vector<float> left (256), right (256);
        allocationcounter::start();
        for (int block = 0; block < 600; ++block)
        {
            if (block % 50 == 0)
                effect.sendMidi (0x90, (unsigned char) (48 + block % 24), 100, 17);
            if (block % 50 == 40)
                effect.sendMidi (0x80, (unsigned char) (48 + (block - 40) % 24), 0, 3);

            // Values that change every block, and some that do not: each reaches the processor and the editor.
            const float ramp = (float) (block % 100) / 100.0f;
            const struct
            {
                int index;
                float value;
            } automation[] = { { 36, 0.3f + 0.7f * ramp },
                               { 0, ramp },
                               { 19, 0.25f * ramp },
                               { 22, 1.0f - ramp },
                               { 20, 0.5f },
                               { 17, 0.5f },
                               { 12, ramp } };
            for (const auto& a : automation)
                effect->setParameter (effect.get(), a.index, a.value);

            effect.render (left, right);
            for (const auto s : left)
                loudest = std::max (loudest, std::abs (s));
        }
        allocations = allocationcounter::stop();
        finished = true;
    });

    // Meanwhile the host's own thread idles the editor, which refreshes from the change messages.
    while (! finished)
    {
        effect.dispatch (Vst2::effEditIdle);
        host.drainEvents();
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    audioThread.join();
    effect.dispatch (Vst2::effEditClose);

    EXPECT_EQ (allocations, 0);
    EXPECT_GT (loudest, 1.0e-4f) << "the blocks played nothing, so they proved little";
    EXPECT_EQ (xErrors, 0);
}

#include "editor/TarnavelEditor.h"
#include "plugin/TarnavelPlugin.h"

#include <benchmark/benchmark.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// How long the audio thread can be held up by each editor action: while the action runs, a probe thread takes
// the processor's callback lock again and again, as an audio thread does for every block, and records how
// long it waited. For every call of the action the longest wait is kept; the counters give the median, the
// 99th percentile and the largest of those per-call figures, in microseconds. A wait also includes any moment
// the action's thread was not scheduled while it held the lock, which a busy machine adds to a few calls.
namespace
{
using Clock = std::chrono::steady_clock;

class LockProbe
{
public:
    explicit LockProbe (const juce::CriticalSection& lock) : callbackLock (lock), thread ([this] { run(); }) {}

    ~LockProbe()
    {
        running = false;
        thread.join();
    }

    // Starts a new call's window; gives the longest wait of the window that ends.
    double nextWindow() { return (double) longestInWindow.exchange (0) / 1000.0; }

private:
    void run()
    {
        // Like a host's audio thread, the probe runs at a real-time priority, so that it is there whenever the
        // lock is held (where the system lets it).
        sched_param priority {};
        priority.sched_priority = 1;
        realTime = pthread_setschedparam (pthread_self(), SCHED_FIFO, &priority) == 0;

        while (running)
        {
            // Only a lock found taken counts: the probe's own interruptions while the lock is free do not.
            const auto before = Clock::now();
            if (! callbackLock.tryEnter())
            {
                callbackLock.enter();
                const long long waited =
                    std::chrono::duration_cast<std::chrono::nanoseconds> (Clock::now() - before).count();
                auto longest = longestInWindow.load();
                while (waited > longest && ! longestInWindow.compare_exchange_weak (longest, waited))
                {
                }
            }
            callbackLock.exit();
            // A block's worth of work would follow here; a short pause lets the action take the lock.
            const auto pauseUntil = Clock::now() + std::chrono::microseconds (2);
            while (Clock::now() < pauseUntil)
            {
            }
        }
    }

    const juce::CriticalSection& callbackLock;

public:
    std::atomic<bool> realTime { false };

private:
    std::atomic<bool> running { true };
    std::atomic<long long> longestInWindow { 0 };
    std::thread thread;
};

struct Instrument
{
    Instrument()
    {
        for (int k = 0; k < 2; ++k)
        {
            auto picture = plugin->getPicture (k);
            juce::Random random (k + 1);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                    picture.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));
        }
        plugin->convertPicture (-1);
    }

    ~Instrument() { editor.reset(); }

    std::unique_ptr<TarnavelPlugin> plugin = std::make_unique<TarnavelPlugin>();
    std::unique_ptr<TarnavelEditor> editor = std::make_unique<TarnavelEditor> (*plugin);
};

const juce::File& benchFolder()
{
    static const struct Folder
    {
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("tarnavel-lock-bench", "");
        Folder() { folder.createDirectory(); }
        ~Folder() { folder.deleteRecursively(); }
    } folder;
    return folder.folder;
}

// Photograph-sized JPEGs (4000 x 3000) of smooth colours and noise. Loads alternate between two, and the
// framework's image cache lets go of the one not shown, so every load decodes its file.
juce::File largeJpeg (int which)
{
    const auto file = benchFolder().getChildFile ("large" + juce::String (which) + ".jpg");
    if (! file.existsAsFile())
    {
        juce::Image image (juce::Image::RGB, 4000, 3000, false);
        juce::Random random (7 + which);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < 3000; ++y)
            for (int x = 0; x < 4000; ++x)
                pixels.setPixelColour (
                    x, y,
                    juce::Colour ((juce::uint8) (x / 16), (juce::uint8) (y / 12), (juce::uint8) random.nextInt (256)));
        juce::FileOutputStream out (file);
        juce::JPEGImageFormat().writeImageToStream (image, out);
    }
    return file;
}

juce::File waveOfOneTable()
{
    const auto file = benchFolder().getChildFile ("table.wav");
    if (! file.existsAsFile())
    {
        Instrument instrument;
        instrument.plugin->savePictureAsWav (0, file);
    }
    return file;
}

juce::MemoryBlock stateWithTwoPictures()
{
    Instrument instrument;
    instrument.plugin->setParameter (17, 0.25f);
    juce::MemoryBlock block;
    instrument.plugin->getStateInformation (block);
    return block;
}

void longestWait (benchmark::State& state, const std::function<void (Instrument&)>& action)
{
    Instrument instrument;
    std::vector<double> perCall;
    bool realTime = false;
    {
        LockProbe probe (instrument.plugin->getCallbackLock());
        for (auto _ : state)
        {
            probe.nextWindow();
            action (instrument);
            perCall.push_back (probe.nextWindow());
        }
        realTime = probe.realTime;
    }
    state.SetLabel (realTime ? "probe at real-time priority" : "probe at normal priority");

    std::sort (perCall.begin(), perCall.end());
    state.counters["wait_median_us"] = perCall[perCall.size() / 2];
    state.counters["wait_p99_us"] = perCall[std::min (perCall.size() - 1, perCall.size() * 99 / 100)];
    state.counters["wait_max_us"] = perCall.back();
}

#define LOCK_BENCHMARK(name, call)                                                                                     \
    BENCHMARK_CAPTURE (longestWait, name, [] (Instrument& i) { call; })                                                \
        ->Unit (benchmark::kMicrosecond)                                                                               \
        ->UseRealTime()                                                                                                \
        ->MinTime (0.3)

// Half a millisecond of work that takes the lock for no time at all: the floor of what the probe sees.
LOCK_BENCHMARK (
    emptyHold, const auto end = Clock::now() + std::chrono::microseconds (500);
    while (Clock::now() < end) {} const juce::ScopedLock l (i.plugin->getCallbackLock()));
// The way blur used to run, with the lock held throughout: what the probe sees of a long hold.
LOCK_BENCHMARK (blurWithTheLockHeldThroughout, const juce::ScopedLock l (i.plugin->getCallbackLock());
                i.plugin->blurPicture (0));

LOCK_BENCHMARK (refreshFromProcessor, i.editor->refreshFromProcessor());
LOCK_BENCHMARK (blurPicture, i.plugin->blurPicture (0));
LOCK_BENCHMARK (invertPictureColours, i.plugin->invertPictureColours (0));
LOCK_BENCHMARK (invertPictureBrightness, i.plugin->invertPictureBrightness (0));
LOCK_BENCHMARK (flipPicture, i.plugin->flipPicture (0, true));
LOCK_BENCHMARK (mirrorPictureTopHalf, i.plugin->mirrorPictureTopHalf (0));
LOCK_BENCHMARK (mirrorPictureLeftHalf, i.plugin->mirrorPictureLeftHalf (0));
LOCK_BENCHMARK (swapPictureHalvesVertically, i.plugin->swapPictureHalvesVertically (0));
LOCK_BENCHMARK (swapPictureHalvesHorizontally, i.plugin->swapPictureHalvesHorizontally (0));
LOCK_BENCHMARK (doublePictureVertically, i.plugin->doublePictureVertically (0));
LOCK_BENCHMARK (doublePictureHorizontally, i.plugin->doublePictureHorizontally (0));
LOCK_BENCHMARK (rotatePicture, i.plugin->rotatePicture (0, true));
void loadLargeJpeg (benchmark::State& state)
{
    int which = 0;
    longestWait (state,
                 [&which] (Instrument& i)
                 {
        juce::ImageCache::releaseUnusedImages();
        i.plugin->loadPictureFile (0, largeJpeg (which));
        which = 1 - which;
    });
}
BENCHMARK (loadLargeJpeg)->Unit (benchmark::kMicrosecond)->UseRealTime()->Iterations (4);
LOCK_BENCHMARK (loadWaveFile, i.plugin->loadWaveFile (0, waveOfOneTable()));

void restoreState (benchmark::State& state)
{
    const auto block = stateWithTwoPictures();
    longestWait (state,
                 [&block] (Instrument& i) { i.plugin->setStateInformation (block.getData(), (int) block.getSize()); });
}
BENCHMARK (restoreState)->Unit (benchmark::kMicrosecond)->UseRealTime()->MinTime (0.3);
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

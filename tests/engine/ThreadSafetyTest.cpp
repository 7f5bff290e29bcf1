// Renders while other threads automate parameters, rewrite picture tables, move windows and jump phases.
// Built with ThreadSanitizer: any report fails the run.
#include "FeatureWorkout.h"

#include "engine/PictureConversion.h"

#include <atomic>
#include <cstdio>
#include <thread>

using namespace tarnavel;
using namespace tarnavel::test;

int main()
{
    EngineHarness engine;
    setEveryFeatureActive (engine);
    std::atomic<bool> running { true };

    std::thread automation (
        [&]
        {
        // A linear congruential step with a seed of its own drives this thread; index comes from
        // the bits above 8 and value from the 10 bits above 9, so value runs from 0 at 0 to 1.0 at
        // 1023.
        uint32_t seed = 1;
        while (running.load())
        {
            seed = seed * 1664525u + 1013904223u;
            const int index = (int) (seed >> 8) % numParameters;
            const float value = (float) (seed >> 9 & 1023) / 1023.0f;
            // Channel and Volume are never changed here; every other parameter is derived and
            // stored while blocks render.
            if (index != Channel && index != Volume)
            {
                engine->deriveParameter (index, value);
                engine->storeParameter (index, value);
            }
        }
    });

    std::thread editor (
        [&]
        {
        std::vector<uint8_t> bitmap (256 * 256 * 3);
        uint8_t shade = 0;
        int32_t marker = 0;
        while (running.load())
        {
            for (auto& b : bitmap)
                b = shade++;
            const int k = shade & 1;
            convertPixels (bitmap.data(), 256 * 3, 3, engine->pictureTables (k));
            // Stepping by 977 modulo 60000 keeps each window start below 60000 and its end, 3000
            // later, below 63000.
            marker = (marker + 977) % 60000;
            engine->setWindowStart (k, marker);
            engine->setWindowEnd (k, marker + 3000);
            engine->moveSoundingPhases (k, (float) marker);
        }
    });

    constexpr int blockLength = 256;
    std::vector<float> left (blockLength), right (blockLength);
    // Both other threads run for the whole of these 800 blocks of 256 samples, each block built
    // from workout MIDI.
    for (int block = 0; block < 800; ++block)
    {
        const auto midi = workoutMidi (block, blockLength);
        engine->beginBlock();
        for (const auto& m : midi)
            engine->handleMidiMessage (m.position, m.bytes.data(), (int) m.bytes.size());
        engine->renderBlock (left.data(), right.data(), blockLength);
    }

    // Both threads poll running, so it has to be cleared before the joins, or they would never
    // return.
    running.store (false);
    automation.join();
    editor.join();
    std::puts ("rendered 800 blocks while parameters, tables, windows and phases changed");
    return 0;
}

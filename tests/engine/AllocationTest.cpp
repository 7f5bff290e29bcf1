// Counts every heap allocation made while the engine runs its block callback: there must be none.
// operator new and the C allocation functions of this binary are replaced by counting versions
// (tests/support/AllocationCounter.cpp).
#include "FeatureWorkout.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarnavel::test
{
TEST (Allocation, CounterSeesAllocations)
{
    allocationcounter::start();
    // Kept in volatile variables, so that the compiler cannot leave out the allocations.
    int* volatile p = new int (3);
    void* volatile q = std::malloc (10);
    const auto allocations = allocationcounter::stop();
    delete p;
    std::free (q);
    EXPECT_EQ (allocations, 2);
}

TEST (Allocation, BlockCallbackAllocatesNothing)
{
    EngineHarness engine;
    fillPictureTables (*engine, 99);
    setEveryFeatureActive (engine);
    engine->setWindowStart (0, 1000);
    engine->setWindowEnd (0, 30000);
    engine->setWindowStart (1, 200);
    engine->setWindowEnd (1, 900);

    constexpr int blockLength = 512;
    std::vector<float> left (blockLength), right (blockLength);
    long rendered = 0;
    int busiest = 0;
    for (int block = 0; rendered < 5 * 44100; ++block)
    {
        const auto midi = workoutMidi (block, blockLength);
        if (block % 50 == 7)
            engine->moveSoundingPhases (block % 2, 1500.0f);
        allocationcounter::start();
        engine->beginBlock();
        for (const auto& m : midi)
            engine->handleMidiMessage (m.position, m.bytes.data(), (int) m.bytes.size());
        engine->renderBlock (left.data(), right.data(), blockLength);
        ASSERT_EQ (allocationcounter::stop(), 0) << "block " << block;
        rendered += blockLength;
        busiest = std::max (busiest, engine->activeVoiceCount());
    }
    EXPECT_EQ (busiest, numVoices);
}
} // namespace tarnavel::test

// The voices and the picture conversion run in eight AVX lanes where the processor has AVX, in four SSE2 lanes where
// it has not or where TARNAVEL_LANES=4 asks for them. CTest runs this suite both ways, so the comparisons of every
// other test here hold on both paths; this test makes sure each run takes the path it is meant to.
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tarnavel::test
{
TEST (LaneWidth, ChosenFromTheProcessorAndTheEnvironment)
{
    const char* asked = std::getenv ("TARNAVEL_LANES");
    const bool fallbackAsked = asked != nullptr && std::strcmp (asked, "4") == 0;
    const bool processorHasAvx = __builtin_cpu_supports ("avx");
    const auto expected = processorHasAvx && ! fallbackAsked ? LaneWidth::eight : LaneWidth::four;

    EXPECT_EQ (chosenLaneWidth(), expected);
    auto engine = std::make_unique<Engine>();
    EXPECT_EQ (engine->laneWidth(), expected);
    engine->useLaneWidth (LaneWidth::eight);
    EXPECT_EQ (engine->laneWidth(), processorHasAvx ? LaneWidth::eight : LaneWidth::four);
    engine->useLaneWidth (LaneWidth::four);
    EXPECT_EQ (engine->laneWidth(), LaneWidth::four);
}
} // namespace tarnavel::test

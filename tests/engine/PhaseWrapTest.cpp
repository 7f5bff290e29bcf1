#include "engine/PhaseWrap.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace tarnavel::test
{
namespace
{
// The wrap as repeated additions and subtractions, for phases where that ends quickly.
float repeatedWrap (float p, float s, float e)
{
    while (p < s || p > e)
    {
        if (p < s)
            p += e - s;
        if (p > e)
            p -= e - s;
    }
    return p;
}
} // namespace

TEST (PhaseWrap, EqualsTheRepeatedFormBitForBit)
{
    std::mt19937 random (7);
    std::uniform_int_distribution<int> startDistribution (0, 65534);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const float spans[] = { 1.0f, 3.0f, 100.0f, 4096.0f, 65535.0f };
    for (int i = 0; i < 200000; ++i)
    {
        const float start = (float) startDistribution (random);
        const float span = spans[i % 5];
        const float end = std::fmin (start + span, 65535.0f);
        if (end <= start)
            continue;
        const float periods = (i % 7 == 0) ? 2000.0f : 6.0f; // a few windows away, or far
        float p = start + (unit (random) * 2.0f - 1.0f) * periods * (end - start);
        if (i % 11 == 0)
            p = -unit (random) * 1e-30f; // tiny negative phases cross zero in one rounded step
        if (i % 13 == 0)
            p = std::nextafter (start, -1.0f);
        if (std::fabs (p) >= 16777216.0f) // beyond 2^24 the repeated form need not end
            continue;
        const float expected = repeatedWrap (p, start, end);
        ASSERT_EQ (std::bit_cast<uint32_t> (wrapIntoWindow (p, start, end)), std::bit_cast<uint32_t> (expected))
            << "p " << p << " window " << start << ".." << end;
    }
    // the oscillator-3 wrap
    for (float p : { -0.25f, -65536.0f, -65536.5f, 65536.0f, 65536.5f, 131073.25f, -1e-7f })
        EXPECT_EQ (wrapIntoWindow (p, 0.0f, 65536.0f), repeatedWrap (p, 0.0f, 65536.0f)) << p;
}

TEST (PhaseWrap, EndsInsideTheWindowWhereRepetitionWouldNot)
{
    const float cases[] = { 3e7f,
                            -3e7f,
                            1e30f,
                            -1e30f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN() };
    for (float p : cases)
    {
        const float w = wrapIntoWindow (p, 10.0f, 11.0f);
        EXPECT_TRUE (w >= 10.0f && w <= 11.0f) << p << " -> " << w;
    }
    // an empty or reversed window holds the phase at its start
    EXPECT_EQ (wrapIntoWindow (5.0f, 300.0f, 300.0f), 300.0f);
    EXPECT_EQ (wrapIntoWindow (5.0f, 300.0f, 200.0f), 300.0f);
}
} // namespace tarnavel::test

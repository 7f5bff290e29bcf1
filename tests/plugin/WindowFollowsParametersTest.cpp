// The window each picture oscillator plays follows the picture's start and end parameters, whichever way
// they are set: host automation, a program, a restored state.
#include "plugin/TarnavelPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace tarnavel;

namespace
{
std::unique_ptr<TarnavelPlugin> makePlugin() { return std::make_unique<TarnavelPlugin>(); }

// These reach the window through the start and end parameters to check that non-finite values are
// ignored.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

struct WindowCase
{
    const char* name;
    float startValue, endValue;
    // The rule: index is value times 65535, rounded with ties to even and clamped to 0..65535. An
    // end not after the start moves to start + 1, and a start of 65535 becomes 65534 so the end
    // can stay one past it.
    int32_t start, end; // worked out by hand from the marker rule
};

// Worked values: 0.5 gives 32767.5, which becomes 32768; 0.25 gives 16383.75, which becomes 16384;
// 0.75 gives 49151.25, which becomes 49151; an infinite or NaN value leaves the defaults 0 and
// 65535 in place.
const WindowCase windowCases[] = {
    { "the defaults: the whole table", 0.0f, 1.0f, 0, 65535 },
    { "whole indices come back exactly", 300.0f / 65535.0f, 40000.0f / 65535.0f, 300, 40000 },
    { "a half-way tie goes to the even index", 0.5f, 1.0f, 32768, 65535 },
    { "also when the even index is below", 3.81475547e-05f, 6.86655985e-05f, 2, 4 }, // 2.5 and 4.5 exactly
    { "rounded to the nearest index", 0.25f, 0.75f, 16384, 49151 },
    { "an end before the start moves one past it", 0.5f, 0.25f, 32768, 32769 },
    { "a start at the very end stops one short", 1.0f, 0.0f, 65534, 65535 },
    { "beyond 0..1 land on the ends", -3.0f, 7.0f, 0, 65535 },
    { "infinities keep the values as they were", inf, -inf, 0, 65535 },
    { "not a number keeps the values as they were", nan, nan, 0, 65535 },
    { "a tiny start rounds to 0", 1.0e-6f, 2.0f / 65535.0f, 0, 2 },
};
} // namespace

TEST (WindowFollowsParameters, EachWindowFollowsItsStartAndEndValues)
{
    for (const auto& c : windowCases)
    {
        SCOPED_TRACE (c.name);
        // Set in either order, on either picture: the window depends on the two values only.
        for (const bool endFirst : { false, true })
        {
            auto plugin = makePlugin();
            const int start[] = { Osc1Start, Osc2Start }, end[] = { Osc1End, Osc2End };
            // The picture is tied to the order, so picture 0 is always set start first and picture
            // 1 end first.
            const int k = endFirst ? 1 : 0;

            if (endFirst)
                plugin->setParameter (end[k], c.endValue);
            plugin->setParameter (start[k], c.startValue);
            if (! endFirst)
                plugin->setParameter (end[k], c.endValue);

            EXPECT_EQ (plugin->getEngine().windowStart (k), c.start);
            EXPECT_EQ (plugin->getEngine().windowEnd (k), c.end);
            // Only the picture that was set changes; the other keeps the default whole table.
            EXPECT_EQ (plugin->getEngine().windowStart (1 - k), 0) << "the other picture keeps its window";
            EXPECT_EQ (plugin->getEngine().windowEnd (1 - k), 65535);
        }
    }
}

TEST (WindowFollowsParameters, EveryWholeIndexWrittenAsIndexOver65535ComesBack)
{
    // The markers and the renderer write index / 65535; the window must land on that very index.
    auto plugin = makePlugin();
    // With the end at 65535, every start up to 65534 stays below it, so the end-before-start rule
    // never moves anything here.
    plugin->setParameter (Osc2End, 1.0f);
    int wrong = 0;
    for (int32_t index = 0; index <= 65534; ++index)
    {
        plugin->setParameter (Osc2Start, (float) index / 65535.0f);
        // wrong counts every index that does not come back exactly, and it carries over into the
        // second check.
        wrong += plugin->getEngine().windowStart (1) != index;
    }
    EXPECT_EQ (wrong, 0);

    // With the start at 0, every end from 1 lies after it.
    plugin->setParameter (Osc2Start, 0.0f);
    for (int32_t index = 1; index <= 65535; ++index)
    {
        plugin->setParameter (Osc2End, (float) index / 65535.0f);
        wrong += plugin->getEngine().windowEnd (1) != index;
    }
    EXPECT_EQ (wrong, 0);
}

TEST (WindowFollowsParameters, AnUnchangedValueStillSetsTheWindow)
{
    auto plugin = makePlugin();
    plugin->setParameter (Osc1Start, 0.25f);
    // setWindow changes the engine's window directly, leaving the stored parameter values as they
    // were.
    plugin->getEngine().setWindow (0, { 5, 6 }); // moved behind the parameters' back

    plugin->setParameter (Osc1Start, 0.25f);
    // Repeating the same value still re-applies both stored values, so the start is 16384 and the
    // end returns to the default 65535.
    EXPECT_EQ (plugin->getEngine().windowStart (0), 16384);
    EXPECT_EQ (plugin->getEngine().windowEnd (0), 65535);
}

TEST (WindowFollowsParameters, AProgramMovesTheWindows)
{
    auto plugin = makePlugin();
    plugin->setParameter (Osc1Start, 0.25f);
    plugin->setParameter (Osc2End, 0.5f);
    plugin->getEngine().setWindow (0, { 0, 65535 });
    plugin->getEngine().setWindow (1, { 0, 65535 });

    // Applying the program re-derives both windows from its values: 0.25 gives 16384, and 0.5
    // gives 32767.5, which becomes 32768.
    plugin->setCurrentProgram (0);

    EXPECT_EQ (plugin->getEngine().windowStart (0), 16384);
    EXPECT_EQ (plugin->getEngine().windowEnd (1), 32768);
}

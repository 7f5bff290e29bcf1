/*
 * Checks that moveWindowMarkers, given one picture's window, sets both the engine's window bounds
 * and the matching start and end parameters, and leaves the other picture's whole-table window
 * alone. Moving to a window past the current end shows the markers moving one at a time, start
 * first.
 */
#include "OfflineRender.h"
#include "plugin/TarnavelPlugin.h"

#include <gtest/gtest.h>

using tarnavel::render::moveWindowMarkers;

TEST (WindowMarkers, MoveTheWindowAndItsParametersAsTheEditorsMarkersDo)
{
    auto plugin = std::make_unique<TarnavelPlugin>();
    auto& engine = plugin->getEngine();

    moveWindowMarkers (*plugin, 1, { 100, 200 });
    EXPECT_EQ (engine.windowStart (1), 100);
    EXPECT_EQ (engine.windowEnd (1), 200);
    // Each parameter holds the position over 65535, so position 100 reads back as 100/65535 and
    // 65535 as 1.0.
    EXPECT_EQ (plugin->getParameter (tarnavel::Osc2Start), 100.0f / 65535.0f);
    EXPECT_EQ (plugin->getParameter (tarnavel::Osc2End), 200.0f / 65535.0f);

    // Picture 1 keeps its whole-table window.
    EXPECT_EQ (engine.windowStart (0), 0);
    EXPECT_EQ (engine.windowEnd (0), 65535);
    EXPECT_EQ (plugin->getParameter (tarnavel::Osc1Start), 0.0f);

    // The start marker stops one short of the current end; the end then moves past it.
    moveWindowMarkers (*plugin, 1, { 300, 400 });
    EXPECT_EQ (engine.windowStart (1), 199);
    EXPECT_EQ (engine.windowEnd (1), 400);
    EXPECT_EQ (plugin->getParameter (tarnavel::Osc2Start), 199.0f / 65535.0f);
    EXPECT_EQ (plugin->getParameter (tarnavel::Osc2End), 400.0f / 65535.0f);

    moveWindowMarkers (*plugin, 0, { 65534, 65535 });
    EXPECT_EQ (engine.windowStart (0), 65534);
    EXPECT_EQ (engine.windowEnd (0), 65535);
    EXPECT_EQ (plugin->getParameter (tarnavel::Osc1End), 1.0f);
}

#include "OfflineRender.h"
#include "plugin/TarnavelPlugin.h"

#include <gtest/gtest.h>

using tarnavel::render::setWindowParameters;

TEST (WindowOption, SetsTheStartAndEndParametersAndTheWindowFollows)
{
    auto plugin = std::make_unique<TarnavelPlugin>();
    auto& engine = plugin->getEngine();

    setWindowParameters (*plugin, 1, { 100, 200 });
    EXPECT_EQ (engine.windowStart (1), 100);
    EXPECT_EQ (engine.windowEnd (1), 200);
    EXPECT_EQ (plugin->getParameter (tarnavel::Osc2Start), 100.0f / 65535.0f);
    EXPECT_EQ (plugin->getParameter (tarnavel::Osc2End), 200.0f / 65535.0f);

    // Picture 1 keeps its whole-table window.
    EXPECT_EQ (engine.windowStart (0), 0);
    EXPECT_EQ (engine.windowEnd (0), 65535);
    EXPECT_EQ (plugin->getParameter (tarnavel::Osc1Start), 0.0f);

    // A window wholly past the current one lands where it was asked for.
    setWindowParameters (*plugin, 1, { 300, 400 });
    EXPECT_EQ (engine.windowStart (1), 300);
    EXPECT_EQ (engine.windowEnd (1), 400);

    // Whatever end a state or --param left, --window decides.
    plugin->setParameter (tarnavel::Osc1End, 0.0f);
    setWindowParameters (*plugin, 0, { 65534, 65535 });
    EXPECT_EQ (engine.windowStart (0), 65534);
    EXPECT_EQ (engine.windowEnd (0), 65535);
    EXPECT_EQ (plugin->getParameter (tarnavel::Osc1End), 1.0f);
}

/*
 * Times one mouse-drag event on the editor's first picture view, with the brush hard or soft. Each
 * run builds a real plugin and its editor and starts a stroke with a mouseDown at the picture's
 * centre. Each iteration then sends one synthetic drag to a point that walks over the picture's
 * interior. The editor is destroyed before the plugin it was built on.
 */
#include "editor/TarnavelEditor.h"
#include "plugin/TarnavelPlugin.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace
{
// A left-button event at (x, y) on view, used as both the position and the mouse-down position,
// with the current time and a click count of 1.
juce::MouseEvent dragOn (juce::Component& view, float x, float y)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y },
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view, now,
                             { x, y }, now, 1, false);
}

// A drag event inside a stroke on picture 1 with the default brush (radius 6): what one mouse event costs.
template <bool soft>
void paintEvent (benchmark::State& state)
{
    auto plugin = std::make_unique<TarnavelPlugin>();
    auto editor = std::make_unique<TarnavelEditor> (*plugin);
    // The brush is made soft by setting the bar's field directly, not by clicking the soft button.
    editor->brushBar.soft = soft ? 1.0f : 0.0f;
    auto& view = editor->pictures[0].view;
    editor->mouseDown (dragOn (view, 128.0f, 128.0f));

    int step = 0;
    for (auto _ : state)
    {
        // x runs over 32..223 in steps of 7 and y over 32..223 in steps of 13, wrapping at 192.
        // For example, step 30 gives x = 32 + 210 % 192 = 50, so consecutive drags land on
        // different pixels.
        const float x = (float) (32 + (step * 7) % 192), y = (float) (32 + (step * 13) % 192);
        editor->mouseDrag (dragOn (view, x, y));
        ++step;
    }
    // Reading a brightness entry after the loop keeps the painted result in use.
    benchmark::DoNotOptimize (plugin->getEngine().pictureTables (0).brightness[0].load());
    // The editor, built on *plugin, is released first.
    editor.reset();
}
} // namespace

BENCHMARK (paintEvent<false>)->Name ("PaintEvent/hard radius 6")->Unit (benchmark::kMicrosecond);
BENCHMARK (paintEvent<true>)->Name ("PaintEvent/soft radius 6")->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/*
 * Measures each whole-picture operation of the plugin, and a state save and restore, on two
 * pictures filled with random opaque colours. makeNoisyPlugin builds the fixture, and
 * benchmarkOperation runs one operation per iteration on that same plugin. Operations that change
 * the picture therefore work on their own earlier output. PICTURE_BENCHMARK turns each call into a
 * captureless lambda that acts on picture 0.
 */
#include "plugin/TarnavelPlugin.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// Every whole-picture operation as the editor calls it (the pixel work and the conversion of the
// picture), and a state save and restore, on a noisy picture.
namespace
{
std::unique_ptr<TarnavelPlugin> makeNoisyPlugin()
{
    auto plugin = std::make_unique<TarnavelPlugin>();
    for (int k = 0; k < 2; ++k)
    {
        auto picture = plugin->getPicture (k);
        // Seeding with k + 1 gives each picture its own noise, the same on every run. OR-ing in
        // 0xff000000 sets the alpha byte, so every pixel is opaque.
        juce::Random random (k + 1);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                picture.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));
    }
    return plugin;
}

void benchmarkOperation (benchmark::State& state, const std::function<void (TarnavelPlugin&)>& operation)
{
    auto plugin = makeNoisyPlugin();
    for (auto _ : state)
    {
        operation (*plugin);
        // Reading one brightness entry of picture 0 each iteration keeps the conversion's output
        // in use. The tables must hold more than 12345 entries.
        benchmark::DoNotOptimize (plugin->getEngine().pictureTables (0).brightness[12345].load());
    }
}

// The name becomes the benchmark's label after "benchmarkOperation/".
#define PICTURE_BENCHMARK(name, call)                                                                                  \
    BENCHMARK_CAPTURE (benchmarkOperation, name, [] (TarnavelPlugin& p) { call; })->Unit (benchmark::kMicrosecond)

// Conversion alone, without any pixel work or copy, for comparison with the operations below.
PICTURE_BENCHMARK (convertPicture, p.convertPicture (0));
// What every operation adds to its pixel work: the copy, its conversion and the publication.
PICTURE_BENCHMARK (changePictureWithoutChange, p.changePicture (0, [] (juce::Image&) {}));
PICTURE_BENCHMARK (invertPictureColours, p.invertPictureColours (0));
PICTURE_BENCHMARK (invertPictureBrightness, p.invertPictureBrightness (0));
PICTURE_BENCHMARK (flipPictureVertically, p.flipPicture (0, true));
PICTURE_BENCHMARK (flipPictureHorizontally, p.flipPicture (0, false));
PICTURE_BENCHMARK (mirrorPictureTopHalf, p.mirrorPictureTopHalf (0));
PICTURE_BENCHMARK (mirrorPictureLeftHalf, p.mirrorPictureLeftHalf (0));
PICTURE_BENCHMARK (swapPictureHalvesVertically, p.swapPictureHalvesVertically (0));
PICTURE_BENCHMARK (swapPictureHalvesHorizontally, p.swapPictureHalvesHorizontally (0));
PICTURE_BENCHMARK (doublePictureVertically, p.doublePictureVertically (0));
PICTURE_BENCHMARK (doublePictureHorizontally, p.doublePictureHorizontally (0));
PICTURE_BENCHMARK (rotatePictureClockwise, p.rotatePicture (0, true));
PICTURE_BENCHMARK (rotatePictureCounterClockwise, p.rotatePicture (0, false));
PICTURE_BENCHMARK (blurPicture, p.blurPicture (0));

void saveState (benchmark::State& state)
{
    auto plugin = makeNoisyPlugin();
    for (auto _ : state)
    {
        // A fresh block each iteration, so every save starts empty and its allocation is timed
        // too.
        juce::MemoryBlock block;
        plugin->getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
}
BENCHMARK (saveState)->Unit (benchmark::kMicrosecond);

void restoreState (benchmark::State& state)
{
    auto source = makeNoisyPlugin();
    // The parameter is set to 0.25 before saving, so the saved block carries that value along with
    // both pictures.
    source->setParameter (17, 0.25f);
    juce::MemoryBlock block;
    source->getStateInformation (block);
    // The restore target is a separate fresh plugin. From the second iteration on, it restores
    // over the state it already holds.
    auto plugin = std::make_unique<TarnavelPlugin>();
    for (auto _ : state)
        plugin->setStateInformation (block.getData(), (int) block.getSize());
}
BENCHMARK (restoreState)->Unit (benchmark::kMicrosecond);
} // namespace

// The framework's GUI side is initialised for the whole run, before any plugin is built.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

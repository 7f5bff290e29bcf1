// One second of audio through the block callback, and one picture conversion.
#include "FeatureWorkout.h"

#include "engine/PictureConversion.h"

#include <benchmark/benchmark.h>

using namespace tarnavel;
using namespace tarnavel::test;

namespace
{
constexpr int rate = 44100;
constexpr int blockLength = 512;

// Renders one second in blocks of 512 samples.
void renderSecond (EngineHarness& engine, std::vector<float>& left, std::vector<float>& right)
{
    for (int done = 0; done < rate; done += blockLength)
    {
        const int n = std::min (blockLength, rate - done);
        engine->beginBlock();
        engine->renderBlock (left.data(), right.data(), n);
    }
    benchmark::DoNotOptimize (left.data());
    benchmark::ClobberMemory();
}

void reportRates (benchmark::State& state, int voices)
{
    using benchmark::Counter;
    state.counters["realtime_x"] = Counter (1.0, Counter::kIsIterationInvariantRate);
    if (voices > 0)
        state.counters["per_voice_sample"] = Counter ((double) rate * voices,
                                                      Counter::kIsIterationInvariantRate | Counter::kInvert);
}

void soundingVoices (benchmark::State& state)
{
    const int voices = (int) state.range (0);
    const auto width = (LaneWidth) state.range (1);
    EngineHarness engine;
    engine->useLaneWidth (width);
    if (engine->laneWidth() != width)
    {
        state.SkipWithError ("this processor lacks the eight AVX lanes");
        return;
    }
    fillPictureTables (*engine, 3);
    setEveryFeatureActive (engine);
    engine->setWindowStart (0, 1000);
    engine->setWindowEnd (0, 60000);
    engine->setWindowStart (1, 500);
    engine->setWindowEnd (1, 40000);

    std::vector<MidiMessage> chord;
    for (int i = 0; i < voices; ++i)
        chord.push_back (noteOn (0, 45 + 5 * i));
    engine.render (blockLength, chord);
    engine.render (blockLength); // past the attack, into the held sustain

    std::vector<float> left (blockLength), right (blockLength);
    for (auto _ : state)
        renderSecond (engine, left, right);
    if (engine->activeVoiceCount() != voices)
        state.SkipWithError ("voices stopped sounding");
    reportRates (state, voices);
}

void idleSecond (benchmark::State& state)
{
    EngineHarness engine;
    std::vector<float> left (blockLength), right (blockLength);
    for (auto _ : state)
        renderSecond (engine, left, right);
    reportRates (state, 0);
}

void pictureConversion (benchmark::State& state)
{
    const auto width = (LaneWidth) state.range (0);
    if (width == LaneWidth::eight && ! eightLanesSupported())
    {
        state.SkipWithError ("this processor lacks the eight AVX lanes");
        return;
    }
    EngineHarness engine;
    std::vector<uint8_t> bitmap (256 * 256 * 3);
    uint32_t seed = 5;
    for (auto& b : bitmap)
    {
        seed = seed * 1664525u + 1013904223u;
        b = (uint8_t) (seed >> 24);
    }
    for (auto _ : state)
    {
        convertPixels (bitmap.data(), 256 * 3, 3, engine->pictureTables (0), width);
        benchmark::ClobberMemory();
    }
}
} // namespace

// Arguments: the voices, and the lanes five or six voices run in (eight AVX lanes, or the four-lane fallback).
BENCHMARK (soundingVoices)
    ->ArgNames ({ "voices", "lanes" })
    ->Args ({ 6, 8 })
    ->Args ({ 6, 4 })
    ->Args ({ 1, 8 })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (idleSecond)->Unit (benchmark::kMicrosecond);
// Argument: the lanes, eight AVX pixels at a time or the four-pixel fallback.
BENCHMARK (pictureConversion)->ArgName ("lanes")->Arg (8)->Arg (4)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();

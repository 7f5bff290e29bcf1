#pragma once

#include "EngineHarness.h"

#include <cstdint>
#include <vector>

namespace tarnavel::test
{
// A plain, literal reading of the instrument's formulas: one voice at a time, the window wraps as repeated additions,
// every parameter read where it is used and every derived value computed here from its formula. It drives the
// engine only through the test harness and shares none of its code. Slow on purpose; the engine under test must
// match it bit for bit.
class ReferenceEngine
{
public:
    ReferenceEngine();

    void prepare (double rate);
    void setParameter (int index, float value);
    void setWindow (int picture, int32_t start, int32_t end);
    // Copies the picture tables of an engine.
    void copyTables (const Engine& engine);

    Block render (int numSamples, const std::vector<MidiMessage>& midi);

    // Bounds the wrap loops: a render whose wraps need more steps than this in one sample is not comparable.
    long long longestWrap = 0;

private:
    struct Envelope
    {
        float level = 0.001f, coefficient = 0.0f, target = 0.0f;
    };
    struct FilterChannel
    {
        float x = 0, y1 = 0, y2 = 0, y3 = 0, y4 = 0, xp = 0, y1p = 0, y2p = 0, y3p = 0;
    };
    struct VoiceRecord
    {
        int32_t key = -1, note = -1, velocity = 0;
        Envelope env[3];
        float phase[3] {};
        int32_t glide = -1;
        float increment[3] {};
    };
    struct Filter
    {
        FilterChannel l, r;
        uint32_t seed = 22222;
        float f, p, k, t, t2, r_, q = 0.5f, gain = 1;
    };
    struct Event
    {
        int32_t position, note, velocity;
    };
    // What setting a parameter derives, at its start values.
    struct Derived
    {
        float attack[3] {}, decay[3] {}, sustain[3] {}, release[3] {};
        int32_t bendRange = 0;
        float octave[3] { 1.0f, 1.0f, 1.0f };
        float glide = 1.0f;
        float cutoff = 12500.0f, resonance = 0.2f;
        int32_t wave = 0;
    };

    float values[numParameters] {};
    Derived derived;
    float rate = 44100.0f;
    double inverse = 1.0 / 44100.0;
    float step = (float) (65536.0 / 44100.0);
    int32_t windowStart[2] { 0, 0 }, windowEnd[2] { 65535, 65535 };
    VoiceRecord voices[6];
    Filter filters[6];
    float fb1[6] {}, fb2[6] {};
    std::vector<Event> events;
    int activeCount = 0;
    int32_t sustainFlag = 0;
    float bendTarget = 1.0f, bend = 0.0f, octave[3] {}, cutoff = 12500.0f, resonance = 0.2f;
    float dcIn[2] {}, dcOut[2] {}, dcR = 1.0f - 126.0f / 44100.0f;
    double notes[128];
    std::vector<float> b1, h1, s1, b2, h2, s2, saw, square, triangle, sine;

    void midi (int position, const std::vector<uint8_t>& bytes);
    void noteEvent (int32_t note, int32_t velocity);
    void sample (float& left, float& right);
    void voiceSample (int v, float& left, float& right);
    float wrap (float p, float s, float e);
    void setCoefficients (Filter& f, float c, float s, float w);
    void process (Filter& f, float& a, float& b);
    static void stage (FilterChannel& c, float a, float noise, const Filter& f);
    static float mix (float a, float b, float c);
    float stageCoefficient (float x, float constant) const;
};
} // namespace tarnavel::test

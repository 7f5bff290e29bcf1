#pragma once

#include <cstdint>

// The per-voice records of the engine, all held by value inside the engine object.
namespace tarnavel
{
constexpr int numVoices = 6;

// One-pole envelope: no stage variable, the target tells the stage (2.0 means attack).
struct EnvelopeState
{
    float level = 0.001f;
    float coefficient = 0.0f;
    float target = 0.0f;
};

struct Voice
{
    static constexpr int32_t released = -1;  // key after the key went up
    static constexpr int32_t pedalHeld = -2; // key while the sustain pedal holds the voice
    static constexpr int32_t freeSlot = -1;  // note of a free voice
    static constexpr int32_t noGlide = -1;   // glide marker: increments take their targets at once

    int32_t key = released;
    int32_t note = freeSlot;
    int32_t velocity = 0;
    EnvelopeState envelopes[3];
    float phases[3] {};
    int32_t glideMarker = noGlide;
    float increments[3] {};
};

// One channel of the four-pole ladder.
struct LadderChannel
{
    float x = 0.0f;
    float y1 = 0.0f, y2 = 0.0f, y3 = 0.0f, y4 = 0.0f;
    float xPrevious = 0.0f;
    float y1Previous = 0.0f, y2Previous = 0.0f, y3Previous = 0.0f;
};

constexpr uint32_t ladderSeed = 22222u;

// Two-channel ladder of one voice: left carries oscillator 3, right the modulation signal.
struct LadderState
{
    LadderChannel left, right;
    uint32_t seed = ladderSeed;
};

// The coefficients every voice filter takes from the smoothed cutoff and resonance.
struct LadderCoefficients
{
    float t = 0.0f, t2 = 0.0f, f = 0.0f, k = 0.0f, p = 0.0f, r = 0.0f;
    float q = 0.5f;
    float gain = 1.0f;
};

struct NoteEvent
{
    int32_t position;
    int32_t note;     // 0..127, or pedalRelease
    int32_t velocity; // 0 = release
};

constexpr int32_t pedalReleaseNote = -2;
constexpr int32_t endMarkerPosition = 99999999;
constexpr int eventCapacity = 42;
} // namespace tarnavel

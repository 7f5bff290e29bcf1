#pragma once

#include <atomic>
#include <cstdint>

// The engine values that setParameter derives from host values, computed once per change so the
// block callback never converts anything. Each is one aligned 32-bit value shared with the audio thread.
namespace tarnavel
{
struct EnvelopeSettings
{
    std::atomic<float> attack { 0.0f }, decay { 0.0f }, sustain { 0.0f }, release { 0.0f };
};

enum class BasicWave : int32_t
{
    saw = 0,
    square = 1,
    triangle = 2,
    sine = 3
};

struct DerivedParameters
{
    EnvelopeSettings envelopes[3];
    std::atomic<int32_t> pitchBendRange { 0 }; // semitones
    std::atomic<float> octaveMultipliers[3] { { 1.0f }, { 1.0f }, { 1.0f } };
    std::atomic<float> glideCoefficient { 1.0f };
    std::atomic<float> cutoffTarget { 12500.0f };
    std::atomic<float> resonanceTarget { 0.2f };
    std::atomic<int32_t> osc3Wave { (int32_t) BasicWave::saw };
};

// One-pole coefficient of an envelope stage: `constant` below 0.01, else 1 - exp(-exp(5.5 - 7.5 x) / rate).
float envelopeCoefficient (float x, float constant, double inverseSampleRate) noexcept;

float octaveMultiplier (float x) noexcept;

// Stores the derived value of parameter `index` for host value x, if it has one.
void deriveParameter (DerivedParameters& derived, int index, float x, double inverseSampleRate) noexcept;
} // namespace tarnavel

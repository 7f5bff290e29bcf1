#pragma once

#include "Voice.h"

#include <bit>
#include <cmath>
#include <cstdint>

// Small scalar pieces of the signal path, each written in the exact order of its operations.
namespace tarnavel
{
constexpr float envelopeFloor = 0.001f;
constexpr float smoothingAmount = 0.0005f;
constexpr float antiDenormal = 1e-15f;

// Truncation of a float toward zero into int32. Values outside the int32 range (and NaN) give INT32_MIN,
// the result the processor's own conversion instruction gives, so the bitwise blends stay defined for any input.
inline int32_t truncateToInt (float v) noexcept
{
    if (v >= -2147483648.0f && v < 2147483648.0f)
        return (int32_t) v;
    return INT32_MIN;
}

// I(v) of the bitwise blends: 255 v truncated.
inline int32_t bitwiseOperand (float v) noexcept { return truncateToInt (255.0f * v); }

// (combined) * amount / 255 + (1 - amount) * value
inline float bitwiseBlend (int32_t combined, float amount, float value) noexcept
{
    return (float) combined * amount / 255.0f + (1.0f - amount) * value;
}

inline float limited (float v, float lo, float hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }

inline float smoothingStep (float value, float target) noexcept { return (target - value) * smoothingAmount + value; }

inline LadderCoefficients ladderCoefficients (float cutoff, float resonance, float inverseRate) noexcept
{
    LadderCoefficients c;
    c.q = limited (resonance, 0.2f, 2.25f) + 0.0005f;
    c.f = limited (cutoff, 20.0f, 20000.0f) * inverseRate;
    c.p = (1.8f - 0.8f * c.f) * c.f;
    c.k = 2.0f * c.p - 1.0f;
    c.t = (1.0f - c.p) * 1.386249f;
    c.t2 = c.t * c.t + 12.0f;
    c.r = (6.0f * c.t + c.t2) * c.q / (c.t2 - 6.0f * c.t);
    c.gain = (1.5f - 2.0f * c.f) * (1.5f * c.q + 1.0f);
    return c;
}

// The two gains of the parabolic equal-power crossfade at position c (0 < c < 1): the mix of (a, b)
// is sineGain * b + cosineGain * a.
struct CrossfadeGains
{
    float sineGain, cosineGain;
};

inline float parabolicSine (float z) noexcept { return 1.2732395f * z - 0.40528473f * z * std::fabs (z); }

inline float parabolicCorrection (float y) noexcept { return (y * std::fabs (y) - y) * 0.225f + y; }

inline CrossfadeGains crossfadeGains (float c) noexcept
{
    const float w = c * 1.5707964f;
    return { parabolicCorrection (parabolicSine (w)), parabolicCorrection (parabolicSine (w + 1.5707964f)) };
}

// The noise value of one ladder step; advances the seed.
inline float ladderNoise (uint32_t& seed, float q) noexcept
{
    seed = seed * 196314165u + 907633515u;
    const uint32_t bits = (seed & 0x7FFFFFu) | 0x40000000u;
    return (std::bit_cast<float> (bits) - 3.0f) * 0.00002f * q * q;
}
} // namespace tarnavel

#include "DerivedParameters.h"

#include "Parameters.h"

#include <algorithm>
#include <cmath>

namespace tarnavel
{
namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr float shortestStage = 0.01f;
constexpr float attackReleaseFloorCoefficient = 0.1f;
constexpr float decayFloorCoefficient = 0.01f;
} // namespace

float envelopeCoefficient (float x, float constant, double inverseSampleRate) noexcept
{
    if (x < shortestStage)
        return constant;

    const double ratePerSample = std::exp (5.5 - 7.5 * (double) x) * inverseSampleRate;
    return 1.0f - (float) std::exp (-ratePerSample);
}

float octaveMultiplier (float x) noexcept
{
    const float exponent = 20.0f * x - 14.0f;
    return (float) std::pow (2.0, (double) exponent);
}

void deriveParameter (DerivedParameters& derived, int index, float x, double inverseSampleRate) noexcept
{
    if (index >= Osc1Attack && index <= Osc3Release)
    {
        auto& envelope = derived.envelopes[index / 4];
        switch (index % 4)
        {
            case 0: envelope.attack.store (envelopeCoefficient (x, attackReleaseFloorCoefficient, inverseSampleRate), relaxed); break;
            case 1: envelope.decay.store (envelopeCoefficient (x, decayFloorCoefficient, inverseSampleRate), relaxed); break;
            case 2: envelope.sustain.store (x, relaxed); break;
            default: envelope.release.store (envelopeCoefficient (x, attackReleaseFloorCoefficient, inverseSampleRate), relaxed); break;
        }
        return;
    }

    switch (index)
    {
        case PBRange: derived.pitchBendRange.store (roundHalfToEven (24.0f * x), relaxed); break;
        case Osc1Octave:
        case Osc2Octave:
        case Osc3Octave: derived.octaveMultipliers[index - Osc1Octave].store (octaveMultiplier (x), relaxed); break;
        case Glide: derived.glideCoefficient.store (1.0f - x, relaxed); break;
        case Cutoff: derived.cutoffTarget.store (12500.0f * x * x, relaxed); break;
        case Resonance: derived.resonanceTarget.store (2.05f * x + 0.2f, relaxed); break;
        case Osc3Waveform: derived.osc3Wave.store (std::clamp (roundHalfToEven (3.0f * x), 0, 3), relaxed); break;
        default: break;
    }
}
} // namespace tarnavel

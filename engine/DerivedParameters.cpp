/*
 * Turns a parameter's host value x into the engine value its parameterTable row names, and stores
 * it into the shared atomics with relaxed ordering. deriveParameter picks the target from the
 * row's derivation and slot. envelopeCoefficient serves the rate-dependent envelope stages, and
 * octaveMultiplier serves the octaves. The window rows store nothing here.
 */
#include "DerivedParameters.h"

#include "Parameters.h"

#include <algorithm>
#include <cmath>

namespace tarnavel
{
namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
// Below this x, a stage uses a fixed coefficient instead: 0.1 for attack and release, 0.01 for
// decay.
constexpr float shortestStage = 0.01f;
constexpr float attackReleaseFloorCoefficient = 0.1f;
constexpr float decayFloorCoefficient = 0.01f;
} // namespace

float envelopeCoefficient (float x, float constant, double inverseSampleRate) noexcept
{
    if (x < shortestStage)
        return constant;

    // Example at 44100 Hz with x = 0.5: exp(1.75) ≈ 5.755, divided by the rate gives ≈ 1.305e-4
    // per sample, and the coefficient is ≈ 1.305e-4.
    const double ratePerSample = std::exp (5.5 - 7.5 * (double) x) * inverseSampleRate;
    return 1.0f - (float) std::exp (-ratePerSample);
}

float octaveMultiplier (float x) noexcept
{
    // Example: x = 0.7 gives exponent 0 and a multiplier of 1; x = 0.75 gives 2; the full range
    // runs from 2^-14 at 0 to 64 at 1.
    const float exponent = 20.0f * x - 14.0f;
    return (float) std::pow (2.0, (double) exponent);
}

void deriveParameter (DerivedParameters& derived, int index, float x, double inverseSampleRate) noexcept
{
    // An index outside the table is ignored and nothing is stored.
    if (! isValidParameterIndex (index))
        return;

    const auto& info = parameterTable[(size_t) index];
    auto& envelope = derived.envelopes[info.slot];
    switch (info.derivation)
    {
        case Derivation::attack:
            envelope.attack.store (envelopeCoefficient (x, attackReleaseFloorCoefficient, inverseSampleRate), relaxed);
            break;
        case Derivation::decay:
            envelope.decay.store (envelopeCoefficient (x, decayFloorCoefficient, inverseSampleRate), relaxed);
            break;
        case Derivation::sustain: envelope.sustain.store (x, relaxed); break;
        case Derivation::release:
            envelope.release.store (envelopeCoefficient (x, attackReleaseFloorCoefficient, inverseSampleRate), relaxed);
            break;
        case Derivation::pitchBendRange:
            derived.pitchBendRange.store (roundHalfToEven (info.displayScale * x), relaxed);
            break;
        case Derivation::octave: derived.octaveMultipliers[info.slot].store (octaveMultiplier (x), relaxed); break;
        case Derivation::glide: derived.glideCoefficient.store (1.0f - x, relaxed); break;
        // The cutoff is quadratic in x: x = 0.5 gives 3125. The resonance runs from 0.2 at x = 0
        // to 2.25 at x = 1.
        case Derivation::cutoff: derived.cutoffTarget.store (12500.0f * x * x, relaxed); break;
        case Derivation::resonance: derived.resonanceTarget.store (2.05f * x + 0.2f, relaxed); break;
        case Derivation::osc3Wave:
            // Example: x = 0.5 gives 1.5, which rounds half-to-even to 2, the triangle wave; the
            // clamp keeps the result within the four BasicWave values.
            derived.osc3Wave.store (std::clamp (roundHalfToEven (3.0f * x), 0, 3), relaxed);
            break;
        // The windows follow both of their values together (Engine::followWindowParameters).
        case Derivation::windowStart:
        case Derivation::windowEnd:
        case Derivation::none: break;
    }
}
} // namespace tarnavel

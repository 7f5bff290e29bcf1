// The per-sample render: smoothing, the three oscillators with the colour modulations, the ladder filters,
// the stereo placement, the DC blockers and the volume.
#include "Engine.h"

#include "PhaseWrap.h"
#include "SignalMath.h"

#include <cmath>

namespace tarnavel
{
namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

float windowBound (int32_t index) noexcept
{
    return (float) (index < 0 ? 0 : (index > lastSampleIndex ? lastSampleIndex : index));
}

void ladderStep (LadderChannel& c, float input, float noise, const LadderCoefficients& k) noexcept
{
    c.x = noise + input - k.r * c.y4;
    const float y = k.p * c.xPrevious + k.p * c.x - k.k * c.y1;
    c.y1 = y - 0.15f * (y * y) - 0.15f * ((y * y) * y);
    c.xPrevious = c.x;
    c.y2 = (c.y1 + c.y1Previous) * k.p - k.k * c.y2;
    c.y1Previous = c.y1 + antiDenormal;
    c.y3 = (c.y2 + c.y2Previous) * k.p - k.k * c.y3;
    c.y2Previous = c.y2 + antiDenormal;
    const float y4 = (c.y3 + c.y3Previous) * k.p - k.k * c.y4;
    c.y3Previous = c.y3 + antiDenormal;
    c.y4 = y4 - ((y4 * y4) * y4) * 0.16666667f;
}

void ladderProcess (LadderState& filter, float& left, float& right, const LadderCoefficients& k) noexcept
{
    const float noise = ladderNoise (filter.seed, k.q);
    ladderStep (filter.left, left, noise, k);
    ladderStep (filter.right, right, noise, k);
    left = k.gain * filter.left.y4;
    right = k.gain * filter.right.y4;
}

float equalPowerMix (float a, float b, float c) noexcept
{
    if (c <= 0.0f)
        return a;
    if (c >= 1.0f)
        return b;
    const auto gains = crossfadeGains (c);
    return gains.sineGain * b + gains.cosineGain * a;
}
} // namespace

void Engine::renderSamples (float* left, float* right, int from, int to) noexcept
{
    const float inverseRate = (float) inverseSampleRate();
    const auto& picture1 = tables[0];
    const auto& picture2 = tables[1];

    for (int n = from; n < to; ++n)
    {
        auto& s = smoothedValues;
        s.pitchBend = smoothingStep (s.pitchBend, bendTarget);
        s.cutoff = smoothingStep (s.cutoff, derivedValues.cutoffTarget.load (relaxed));
        s.resonance = smoothingStep (s.resonance, derivedValues.resonanceTarget.load (relaxed));
        for (int k = 0; k < 3; ++k)
            s.octaves[k] = smoothingStep (s.octaves[k], derivedValues.octaveMultipliers[k].load (relaxed));

        float leftSum = 0.0f, rightSum = 0.0f;
        const auto coefficients = ladderCoefficients (s.cutoff, s.resonance, inverseRate);

        for (int vi = 0; vi < numVoices; ++vi)
        {
            auto& v = voices[vi];
            if (! isSounding (v))
                continue;

            float e[3];
            for (int k = 0; k < 3; ++k)
            {
                auto& env = v.envelopes[k];
                env.level = (env.target - env.level) * env.coefficient + env.level;
                if (env.level < envelopeFloor)
                    env.level = envelopeFloor;
                if (env.target + env.level > 3.0f)
                {
                    env.coefficient = derivedValues.envelopes[k].decay.load (relaxed);
                    env.target = derivedValues.envelopes[k].sustain.load (relaxed);
                }
                e[k] = env.level;
            }

            // increments
            float a[3];
            const int midiParameters[3] = { Osc1Midi, Osc2Midi, Osc3Midi };
            for (int k = 0; k < 3; ++k)
            {
                const int index = parameter (midiParameters[k]) > 0.5f && v.note >= 0 && v.note < numNotes ? v.note : 0;
                const float target = noteIncrements[index];
                if (v.glideMarker == Voice::noGlide)
                    v.increments[k] = target;
                else
                    v.increments[k] = (target - v.increments[k]) * derivedValues.glideCoefficient.load (relaxed) + v.increments[k];
                a[k] = v.increments[k] * s.pitchBend * s.octaves[k];
            }

            // oscillator 1
            const float start1 = windowBound (windowStart (0)), end1 = windowBound (windowEnd (0));
            float& p1 = v.phases[0];
            p1 = wrapIntoWindow (p1, start1, end1);
            const int i1 = (int) p1;
            const float feedback1Amount = parameter (Osc1Feedback);
            float& fb1 = feedback[0][vi];
            p1 = ((fb1 + 1.0f) * feedback1Amount + 1.0f - feedback1Amount) * a[0] + p1;
            const float o1 = picture1.brightness[i1].load (relaxed) * e[0];
            fb1 = o1;

            // colour signals of picture 1
            const float modLevel = parameter (Osc1ModLevel);
            const float m = modLevel * o1;
            const float hm = (e[0] * picture1.hue[i1].load (relaxed)) * modLevel;
            const float sm = (e[0] * picture1.saturation[i1].load (relaxed)) * modLevel;

            // oscillator 2
            const int32_t start2Index = windowStart (1), end2Index = windowEnd (1);
            const float start2 = windowBound (start2Index), end2 = windowBound (end2Index);
            float& p2 = v.phases[1];
            p2 = p2 + hm * (end2 - start2) * 0.5f * parameter (HuePM) * 0.01f;
            p2 = wrapIntoWindow (p2, start2, end2);
            const int i2 = (int) p2;
            const float lumFm = parameter (LumFM);
            const float feedback2Amount = parameter (Osc2Feedback);
            float& fb2 = feedback[1][vi];
            p2 = ((m + 1.0f) * 0.5f * lumFm + 1.0f - lumFm) * a[1] * ((fb2 + 1.0f) * feedback2Amount + 1.0f - feedback2Amount) + p2;
            float o2 = picture2.brightness[i2].load (relaxed) * e[1];
            const float satAm = parameter (SatAM);
            o2 = o2 * (std::fabs (sm) * satAm + 1.0f - satAm);
            o2 = bitwiseBlend (bitwiseOperand (m) & bitwiseOperand (o2), parameter (LumBitwiseAND), o2);
            o2 = bitwiseBlend (bitwiseOperand (e[1] * picture2.saturation[i2].load (relaxed)) | bitwiseOperand (sm),
                               parameter (SatBitwiseOR), o2);
            o2 = bitwiseBlend (bitwiseOperand (e[1] * picture2.hue[i2].load (relaxed)) ^ bitwiseOperand (hm),
                               parameter (HueBitwiseXOR), o2);
            fb2 = o2;

            // modulation mix
            const float mix = parameter (ModOscMix);
            float g1, g2;
            if (mix <= 0.0f)
                g1 = 1.0f, g2 = 0.0f;
            else if (mix >= 1.0f)
                g1 = 0.0f, g2 = 1.0f;
            else
            {
                g1 = std::fmin (2.0f - 2.0f * mix, 1.0f);
                g2 = std::fmin (2.0f * mix, 1.0f);
            }
            const float x = o1 * g1 + o2 * g2;

            // oscillator 3
            const float drive = x * parameter (ModToOsc3);
            float& p3 = v.phases[2];
            p3 = p3 + drive * 65536.0f * 0.5f * parameter (ModPM) * 0.01f;
            p3 = wrapIntoWindow (p3, 0.0f, 65536.0f);
            const int i3 = ((int) p3) & lastSampleIndex;
            const float fm = parameter (ModFM);
            p3 = ((drive + 1.0f) * 0.5f * fm + 1.0f - 0.5f * fm) * a[2] + p3;
            const float* wave = basicWaves.table (derivedValues.osc3Wave.load (relaxed));
            float o3 = std::fabs (drive) * parameter (ModAM) + wave[i3] * e[2];
            o3 = bitwiseBlend (bitwiseOperand (drive) & bitwiseOperand (o3), parameter (ModBitwiseAND), o3);
            o3 = bitwiseBlend (bitwiseOperand (drive) | bitwiseOperand (o3), parameter (ModBitwiseOR), o3);
            o3 = bitwiseBlend (bitwiseOperand (drive) ^ bitwiseOperand (o3), parameter (ModBitwiseXOR), o3);

            // filter
            const float route = parameter (Osc3ModMix);
            float filterLeft, filterRight;
            if (route <= 0.0f)
                filterLeft = 0.0f, filterRight = x;
            else if (route >= 1.0f)
                filterLeft = o3, filterRight = 0.0f;
            else
                filterLeft = route * o3, filterRight = (1.0f - route) * x;
            ladderProcess (ladders[vi], filterLeft, filterRight, coefficients);
            ladderProcess (ladders[vi], filterLeft, filterRight, coefficients);

            const float stereo = parameter (Stereo);
            leftSum += equalPowerMix (filterLeft, filterRight, stereo);
            rightSum += equalPowerMix (filterRight, filterLeft, stereo);
        }

        const float volume = parameter (Volume);
        auto& dcLeft = dcBlockers[0];
        const float yLeft = leftSum - dcLeft.previousInput + dcFeedback * dcLeft.previousOutput + antiDenormal;
        dcLeft.previousInput = leftSum;
        dcLeft.previousOutput = yLeft;
        auto& dcRight = dcBlockers[1];
        const float yRight = rightSum - dcRight.previousInput + dcFeedback * dcRight.previousOutput + antiDenormal;
        dcRight.previousInput = rightSum;
        dcRight.previousOutput = yRight;
        left[n] = volume * yLeft;
        right[n] = volume * yRight;
    }
}
} // namespace tarnavel

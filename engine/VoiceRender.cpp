// The per-sample render: smoothing, the three oscillators with the colour modulations, the ladder filters,
// the stereo placement, the DC blockers and the volume.
//
// The sounding voices run side by side in lanes, a chunk of samples at a time: up to four in SSE2 lanes, five or
// six in eight AVX lanes where the processor has them, else in eight SSE2 lanes as two interleaved halves. Each lane
// performs exactly the operations of one voice in their written order, so every lane computes the bits a voice-by-voice
// render computes; the sums over the voices are then formed in voice order.
#include "Engine.h"

#include "LaneRender.h"

#include <bit>

namespace tarnavel
{
namespace
{
using namespace voicelanes;
constexpr int chunkLength = 64;

float windowBound (int32_t index) noexcept
{
    return (float) (index < 0 ? 0 : (index > lastSampleIndex ? lastSampleIndex : index));
}

// The lanes' outputs of a chunk into the block: sums in voice order (the lanes hold the sounding voices in voice
// order; one that fell silent inside the chunk adds +0, which leaves a sum that started at +0 unchanged), then the DC
// blockers and the volume. The lane count is a constant of each form, so that the sums need no loop.
struct MixDown
{
    const float (*outputs)[2][LaneVoices::maximum];
    int length;
    DcBlocker (&dcBlockers)[2];
    float dcFeedback, volume;
    float *left, *right;

    template <int lanes>
    void run() const noexcept
    {
        for (int j = 0; j < length; ++j)
        {
            float sums[2];
            for (int c = 0; c < 2; ++c)
            {
                float sum = 0.0f;
                for (int l = 0; l < lanes; ++l)
                    sum += outputs[j][c][l];
                auto& dc = dcBlockers[c];
                const float y = sum - dc.previousInput + dcFeedback * dc.previousOutput + antiDenormal;
                dc.previousInput = sum;
                dc.previousOutput = y;
                sums[c] = volume * y;
            }
            left[j] = sums[0];
            right[j] = sums[1];
        }
    }
};
} // namespace

void Engine::renderSamples (float* left, float* right, int from, int to) noexcept
{
    if (from >= to)
        return;

    SegmentValues g;
    const auto window1 = window (0), window2 = window (1);
    g.start1 = windowBound (window1.start);
    g.end1 = windowBound (window1.end);
    g.start2 = windowBound (window2.start);
    g.end2 = windowBound (window2.end);
    g.span2 = g.end2 - g.start2;
    const auto& tables1 = pictureTables (0);
    const auto& tables2 = pictureTables (1);
    g.brightness1 = tables1.brightness;
    g.hue1 = tables1.hue;
    g.saturation1 = tables1.saturation;
    g.brightness2 = tables2.brightness;
    g.hue2 = tables2.hue;
    g.saturation2 = tables2.saturation;
    g.wave = basicWaves.table (derivedValues.osc3Wave.load (relaxed));
    for (int k = 0; k < 3; ++k)
        g.followsNote[k] = parameter (Osc1Midi + k) > 0.5f;
    g.glide = derivedValues.glideCoefficient.load (relaxed);
    g.feedback1 = parameter (Osc1Feedback);
    g.feedback2 = parameter (Osc2Feedback);
    g.modLevel = parameter (Osc1ModLevel);
    g.huePm = parameter (HuePM);
    g.lumFm = parameter (LumFM);
    g.satAm = parameter (SatAM);
    g.lumAnd = parameter (LumBitwiseAND);
    g.lumAndRest = 1.0f - g.lumAnd;
    g.satOr = parameter (SatBitwiseOR);
    g.satOrRest = 1.0f - g.satOr;
    g.hueXor = parameter (HueBitwiseXOR);
    g.hueXorRest = 1.0f - g.hueXor;
    const float mix = parameter (ModOscMix);
    if (mix <= 0.0f)
        g.gain1 = 1.0f, g.gain2 = 0.0f;
    else if (mix >= 1.0f)
        g.gain1 = 0.0f, g.gain2 = 1.0f;
    else
    {
        const float fromOsc1 = 2.0f - 2.0f * mix, fromOsc2 = 2.0f * mix;
        g.gain1 = 1.0f < fromOsc1 ? 1.0f : fromOsc1;
        g.gain2 = 1.0f < fromOsc2 ? 1.0f : fromOsc2;
    }
    g.modToOsc3 = parameter (ModToOsc3);
    g.modPm = parameter (ModPM);
    g.modFm = parameter (ModFM);
    g.halfModFm = 0.5f * g.modFm;
    g.modAm = parameter (ModAM);
    g.modAnd = parameter (ModBitwiseAND);
    g.modAndRest = 1.0f - g.modAnd;
    g.modOr = parameter (ModBitwiseOR);
    g.modOrRest = 1.0f - g.modOr;
    g.modXor = parameter (ModBitwiseXOR);
    g.modXorRest = 1.0f - g.modXor;
    g.route = parameter (Osc3ModMix);
    g.routeRest = 1.0f - g.route;
    g.routing = g.route <= 0.0f ? 0 : (g.route >= 1.0f ? 1 : 2);
    const float stereo = parameter (Stereo);
    g.placement = stereo <= 0.0f ? 0 : (stereo >= 1.0f ? 1 : 2);
    g.crossfade = g.placement == 2 ? crossfadeGains (stereo) : CrossfadeGains { 0.0f, 0.0f };
    const float volume = parameter (Volume);

    EnvelopeStageValues stages;
    for (int k = 0; k < 3; ++k)
    {
        stages.decay[k] = derivedValues.envelopes[k].decay.load (relaxed);
        stages.sustain[k] = derivedValues.envelopes[k].sustain.load (relaxed);
    }
    const float cutoffTarget = derivedValues.cutoffTarget.load (relaxed);
    const float resonanceTarget = derivedValues.resonanceTarget.load (relaxed);
    float octaveTargets[3];
    for (int k = 0; k < 3; ++k)
        octaveTargets[k] = derivedValues.octaveMultipliers[k].load (relaxed);
    const float inverseRate = (float) inverseSampleRate();

    // A silent voice for the lanes no sounding voice occupies.
    Voice idleVoice;
    LadderState idleLadder;
    float idleFeedback = 0.0f;

    SharedSample shared[chunkLength];
    alignas (16) float outputs[chunkLength][2][LaneVoices::maximum];
    // Once cutoff and resonance have reached their targets (or stopped short of them by less than a step) they
    // stay as they are: the coefficients of the same two values are taken over instead of computed again.
    bool haveCoefficients = false;
    uint32_t coefficientsCutoff = 0, coefficientsResonance = 0;
    LadderCoefficients coefficients;

    for (int chunkStart = from; chunkStart < to; chunkStart += chunkLength)
    {
        const int length = to - chunkStart < chunkLength ? to - chunkStart : chunkLength;

        auto& sm = smoothedValues;
        for (int j = 0; j < length; ++j)
        {
            sm.pitchBend = smoothingStep (sm.pitchBend, bendTarget);
            sm.cutoff = smoothingStep (sm.cutoff, cutoffTarget);
            sm.resonance = smoothingStep (sm.resonance, resonanceTarget);
            for (int k = 0; k < 3; ++k)
                sm.octaves[k] = smoothingStep (sm.octaves[k], octaveTargets[k]);
            shared[j].bend = sm.pitchBend;
            for (int k = 0; k < 3; ++k)
                shared[j].octaves[k] = sm.octaves[k];
            const auto cutoffBits = std::bit_cast<uint32_t> (sm.cutoff);
            const auto resonanceBits = std::bit_cast<uint32_t> (sm.resonance);
            if (! haveCoefficients || cutoffBits != coefficientsCutoff || resonanceBits != coefficientsResonance)
            {
                coefficients = ladderCoefficients (sm.cutoff, sm.resonance, inverseRate);
                haveCoefficients = true;
                coefficientsCutoff = cutoffBits;
                coefficientsResonance = resonanceBits;
            }
            shared[j].filter = coefficients;
        }

        // The sounding voices take the first lanes, in voice order.
        LaneVoices lanes;
        for (int v = 0; v < numVoices; ++v)
        {
            if (! isSounding (voices[v]))
                continue;
            lanes.voice[lanes.count] = &voices[v];
            lanes.ladder[lanes.count] = &ladders[v];
            lanes.memory1[lanes.count] = &feedback[0][v];
            lanes.memory2[lanes.count] = &feedback[1][v];
            ++lanes.count;
        }
        for (int l = lanes.count; l < LaneVoices::maximum; ++l)
        {
            lanes.voice[l] = &idleVoice;
            lanes.ladder[l] = &idleLadder;
            lanes.memory1[l] = lanes.memory2[l] = &idleFeedback;
        }

        if (lanes.count > 4 && lanesInUse == LaneWidth::eight)
            renderEightLanesAvx (lanes, noteIncrements, g, shared, stages, length, outputs);
        else if (lanes.count > 4)
            renderLanes<Floats8> (lanes, noteIncrements, g, shared, stages, length, outputs);
        else if (lanes.count > 0)
            renderLanes<Floats> (lanes, noteIncrements, g, shared, stages, length, outputs);

        const MixDown mix { outputs, length, dcBlockers, dcFeedback, volume, left + chunkStart, right + chunkStart };
        switch (lanes.count)
        {
            case 0: mix.run<0>(); break;
            case 1: mix.run<1>(); break;
            case 2: mix.run<2>(); break;
            case 3: mix.run<3>(); break;
            case 4: mix.run<4>(); break;
            case 5: mix.run<5>(); break;
            case 6: mix.run<6>(); break;
            case 7: mix.run<7>(); break;
            default: mix.run<8>(); break;
        }
    }
}
} // namespace tarnavel

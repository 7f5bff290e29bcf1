// The per-sample render: smoothing, the three oscillators with the colour modulations, the ladder filters,
// the stereo placement, the DC blockers and the volume.
//
// The sounding voices run side by side in lanes (four, or eight as two interleaved halves), a chunk of samples
// at a time. Each lane performs exactly the operations of one voice in their written order, so every lane
// computes the bits a voice-by-voice render computes; the sums over the voices are then formed in voice order.
#include "Engine.h"

#include "VoiceLanes.h"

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

// The voices placed in lanes for one chunk, and where their state lives.
struct LaneVoices
{
    static constexpr int maximum = 8;
    Voice* voice[maximum];
    LadderState* ladder[maximum];
    float* memory1[maximum];
    float* memory2[maximum];
    int count = 0; // lanes holding a sounding voice; the others run an idle voice whose results are dropped
};

template <class F>
F laneField (auto get) noexcept
{
    alignas (16) float values[Width<F>::value];
    for (int l = 0; l < Width<F>::value; ++l)
        values[l] = get (l);
    return loadLanes<F> (values);
}

// Renders `length` samples of the voices in `lanes`, writing each lane's two outputs per sample.
template <class F>
void renderLanes (const LaneVoices& lanes, const float* noteIncrements, const SegmentValues& g,
                  const SharedSample* shared, const EnvelopeStageValues& stages, int length,
                  float (*outputs)[2][LaneVoices::maximum]) noexcept
{
    using M = typename Companions<F>::Mask;
    using I = typename Companions<F>::Ints;
    constexpr int width = Width<F>::value;
    const int activeLanes = (1 << lanes.count) - 1;

    GroupState<F> s;
    for (int k = 0; k < 3; ++k)
    {
        s.level[k] = laneField<F> ([&] (int l) { return lanes.voice[l]->envelopes[k].level; });
        s.coefficient[k] = laneField<F> ([&] (int l) { return lanes.voice[l]->envelopes[k].coefficient; });
        s.target[k] = laneField<F> ([&] (int l) { return lanes.voice[l]->envelopes[k].target; });
        s.phase[k] = laneField<F> ([&] (int l) { return lanes.voice[l]->phases[k]; });
        s.increment[k] = laneField<F> ([&] (int l) { return lanes.voice[l]->increments[k]; });
    }
    s.feedback1 = laneField<F> ([&] (int l) { return *lanes.memory1[l]; });
    s.feedback2 = laneField<F> ([&] (int l) { return *lanes.memory2[l]; });
    const auto loadChannel = [&] (ChannelLanes<F>& c, LadderChannel LadderState::*side)
    {
        const auto field = [&] (float LadderChannel::*member)
        { return laneField<F> ([&] (int l) { return (lanes.ladder[l]->*side).*member; }); };
        c.x = field (&LadderChannel::x);
        c.xPrevious = field (&LadderChannel::xPrevious);
        c.y1 = field (&LadderChannel::y1);
        c.y2 = field (&LadderChannel::y2);
        c.y3 = field (&LadderChannel::y3);
        c.y4 = field (&LadderChannel::y4);
        c.y1Previous = field (&LadderChannel::y1Previous);
        c.y2Previous = field (&LadderChannel::y2Previous);
        c.y3Previous = field (&LadderChannel::y3Previous);
    };
    loadChannel (s.left, &LadderState::left);
    loadChannel (s.right, &LadderState::right);
    alignas (16) int32_t seeds[width];
    for (int l = 0; l < width; ++l)
        seeds[l] = (int32_t) lanes.ladder[l]->seed;
    s.seed = loadIntLanes<I> (seeds);

    F incrementTargets[3];
    int glidingLanes = 0;
    for (int l = 0; l < width; ++l)
        glidingLanes |= lanes.voice[l]->glideMarker != Voice::noGlide ? 1 << l : 0;
    const M gliding = maskLanes<M> (glidingLanes);
    for (int k = 0; k < 3; ++k)
        incrementTargets[k] = laneField<F> (
            [&] (int l)
            {
            const int note = lanes.voice[l]->note;
            return noteIncrements[g.followsNote[k] && note >= 0 && note < numNotes ? note : 0];
        });

    const F floor = splat<F> (envelopeFloor);
    for (int j = 0; j < length; ++j)
    {
        const int soundingLanes = bits ((s.level[0] > floor) | (s.level[1] > floor) | (s.level[2] > floor))
                                & activeLanes;
        F outLeft, outRight;
        if (soundingLanes == activeLanes)
            voiceSample (s, g, shared[j], stages, incrementTargets, glidingLanes != 0, gliding, outLeft, outRight);
        else
        {
            // a voice fell silent: it stays as it is (and adds nothing) until the next note event
            const GroupState<F> before = s;
            voiceSample (s, g, shared[j], stages, incrementTargets, glidingLanes != 0, gliding, outLeft, outRight);
            const M keep = maskLanes<M> (soundingLanes);
            blendState (s, before, keep);
            outLeft = select (keep, outLeft, splat<F> (0.0f));
            outRight = select (keep, outRight, splat<F> (0.0f));
        }
        store (outputs[j][0], outLeft);
        store (outputs[j][1], outRight);
    }

    alignas (16) float v[5][3][width];
    for (int k = 0; k < 3; ++k)
    {
        store (v[0][k], s.level[k]);
        store (v[1][k], s.coefficient[k]);
        store (v[2][k], s.target[k]);
        store (v[3][k], s.phase[k]);
        store (v[4][k], s.increment[k]);
    }
    alignas (16) float fb[2][width];
    store (fb[0], s.feedback1);
    store (fb[1], s.feedback2);
    store (seeds, s.seed);
    alignas (16) float channel[2][9][width];
    for (int side = 0; side < 2; ++side)
    {
        const auto& c = side == 0 ? s.left : s.right;
        store (channel[side][0], c.x);
        store (channel[side][1], c.xPrevious);
        store (channel[side][2], c.y1);
        store (channel[side][3], c.y2);
        store (channel[side][4], c.y3);
        store (channel[side][5], c.y4);
        store (channel[side][6], c.y1Previous);
        store (channel[side][7], c.y2Previous);
        store (channel[side][8], c.y3Previous);
    }
    for (int l = 0; l < lanes.count; ++l)
    {
        for (int k = 0; k < 3; ++k)
        {
            lanes.voice[l]->envelopes[k] = { v[0][k][l], v[1][k][l], v[2][k][l] };
            lanes.voice[l]->phases[k] = v[3][k][l];
            lanes.voice[l]->increments[k] = v[4][k][l];
        }
        *lanes.memory1[l] = fb[0][l];
        *lanes.memory2[l] = fb[1][l];
        lanes.ladder[l]->seed = (uint32_t) seeds[l];
        for (int side = 0; side < 2; ++side)
        {
            const auto& c = channel[side];
            (side == 0 ? lanes.ladder[l]->left : lanes.ladder[l]->right) = { c[0][l], c[2][l], c[3][l],
                                                                             c[4][l], c[5][l], c[1][l],
                                                                             c[6][l], c[7][l], c[8][l] };
        }
    }
}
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
            shared[j].filter = ladderCoefficients (sm.cutoff, sm.resonance, inverseRate);
        }

        // The sounding voices take the first lanes, in voice order.
        LaneVoices lanes;
        int laneOfVoice[numVoices];
        for (int v = 0; v < numVoices; ++v)
        {
            laneOfVoice[v] = -1;
            if (! isSounding (voices[v]))
                continue;
            laneOfVoice[v] = lanes.count;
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

        if (lanes.count > 4)
            renderLanes<Floats8> (lanes, noteIncrements, g, shared, stages, length, outputs);
        else if (lanes.count > 0)
            renderLanes<Floats> (lanes, noteIncrements, g, shared, stages, length, outputs);

        // Sums in voice order over the voices that sounded (one that fell silent inside the chunk adds +0, which
        // leaves a sum that started at +0 unchanged), then the DC blockers and the volume.
        for (int j = 0; j < length; ++j)
        {
            float sums[2];
            for (int c = 0; c < 2; ++c)
            {
                float sum = 0.0f;
                for (int v = 0; v < numVoices; ++v)
                    if (laneOfVoice[v] >= 0)
                        sum += outputs[j][c][laneOfVoice[v]];
                auto& dc = dcBlockers[c];
                const float y = sum - dc.previousInput + dcFeedback * dc.previousOutput + antiDenormal;
                dc.previousInput = sum;
                dc.previousOutput = y;
                sums[c] = volume * y;
            }
            left[chunkStart + j] = sums[0];
            right[chunkStart + j] = sums[1];
        }
    }
}
} // namespace tarnavel

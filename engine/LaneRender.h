#pragma once

// A chunk of samples of the voices placed in lanes: their state loaded into lanes, each sample rendered, the state
// stored back. Compiled once for each lane type; the eight AVX lanes in a source of their own (VoiceRenderAvx.cpp).
#include "VoiceLanes.h"

namespace tarnavel::voicelanes
{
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

// The rest of a chunk once a voice fell silent: a silent voice stays as it is (and adds nothing) until the next note
// event. Kept out of the loop of renderLanes, which then holds no second copy of the state.
template <class F>
[[gnu::noinline]] void renderFallingSilent (GroupState<F>& s, const SegmentValues& g, const SegmentLanes<F>& c,
                                            const SharedSample* shared, const EnvelopeStageValues& stages,
                                            const F (&incrementTargets)[3], int glidingLanes, int activeLanes,
                                            int length, float (*outputs)[2][LaneVoices::maximum]) noexcept
{
    using M = typename Companions<F>::Mask;
    const F floor = splat<F> (envelopeFloor);
    const M gliding = maskLanes<M> (glidingLanes);
    for (int j = 0; j < length; ++j)
    {
        const int soundingLanes = bits ((s.level[0] > floor) | (s.level[1] > floor) | (s.level[2] > floor))
                                & activeLanes;
        const GroupState<F> before = s;
        F outLeft, outRight;
        voiceSample (s, g, c, shared[j], stages, incrementTargets, glidingLanes != 0, gliding, outLeft, outRight);
        const M keep = maskLanes<M> (soundingLanes);
        blendState (s, before, keep);
        store (outputs[j][0], select (keep, outLeft, splat<F> (0.0f)));
        store (outputs[j][1], select (keep, outRight, splat<F> (0.0f)));
    }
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

    // Without glide a voice's increments take their targets at its first sample and keep them.
    if (glidingLanes == 0)
        for (int k = 0; k < 3; ++k)
            s.increment[k] = incrementTargets[k];

    const SegmentLanes<F> c (g);
    // While every lane sounds, the four stages of a sample (voiceSample) run in a pipeline: each pass runs stage 1
    // of sample t, stage 2 of sample t - 1, stage 3 of t - 2 and stage 4 of t - 3. The stages of one pass depend on
    // each other's state not at all, so the processor overlaps their chains of operations; each sample still goes
    // through the same operations in the same order. A voice falling silent stops the intake: the samples in the
    // pipeline are finished, and the rest of the chunk is rendered sample by sample.
    const F floor = splat<F> (envelopeFloor);
    const auto soundingLanes = [&]
    { return bits ((s.level[0] > floor) | (s.level[1] > floor) | (s.level[2] > floor)) & activeLanes; };
    const bool anyGliding = glidingLanes != 0;
    InFlight<F> flight[4];
    int j = length; // samples taken into the pipeline
    const auto pass = [&](int t, bool filling) __attribute__ ((always_inline))
    {
        // The halves of the stages interleave, so that the processor's window holds parts of all four chains.
        const bool first = ! filling || t < j, second = ! filling || (t >= 1 && t - 1 < j);
        const bool third = ! filling || (t >= 2 && t - 2 < j), fourth = ! filling || (t >= 3 && t - 3 < j);
        if (first)
        {
            if (soundingLanes() != activeLanes)
                j = t;
            else
                envelopesAndOscillatorOne (s, g, c, shared[t], stages, incrementTargets, anyGliding, gliding,
                                           flight[t & 3]);
        }
        if (fourth)
            filterFirstPass (s, shared[t - 3], flight[(t - 3) & 3]);
        if (second)
            oscillatorTwoRead (s, g, c, flight[(t - 1) & 3]);
        if (third)
            oscillatorThreeRead (s, g, c, flight[(t - 2) & 3]);
        if (fourth)
        {
            F outLeft, outRight;
            filterSecondPassAndPlacement (s, g, c, shared[t - 3], flight[(t - 3) & 3], outLeft, outRight);
            store (outputs[t - 3][0], outLeft);
            store (outputs[t - 3][1], outRight);
        }
        if (second)
            oscillatorTwoBlendsAndMix (s, c, flight[(t - 1) & 3]);
        if (third)
            oscillatorThreeBlendsAndRouting (g, c, flight[(t - 2) & 3]);
    };
    // The passes with all four stages busy run without the tests of the filling and emptying ones.
    int t = 0;
    for (; t < 3 && t < j + 3; ++t)
        pass (t, true);
    for (; t < j; ++t)
        pass (t, false);
    for (; t < j + 3; ++t)
        pass (t, true);
    if (j < length)
        renderFallingSilent (s, g, c, shared + j, stages, incrementTargets, glidingLanes, activeLanes, length - j,
                             outputs + j);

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

// renderLanes in eight AVX lanes. Call it only where the processor has AVX (eightLanesSupported).
void renderEightLanesAvx (const LaneVoices& lanes, const float* noteIncrements, const SegmentValues& g,
                          const SharedSample* shared, const EnvelopeStageValues& stages, int length,
                          float (*outputs)[2][LaneVoices::maximum]) noexcept;
} // namespace tarnavel::voicelanes

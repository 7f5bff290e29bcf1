// The per-sample render: smoothing, the three oscillators with the colour modulations, the ladder filters,
// the stereo placement, the DC blockers and the volume.
//
// The sounding voices run side by side in lanes (four, or eight as two interleaved halves), a chunk of samples
// at a time. Each
// lane performs exactly the operations of one voice in their written order, so every lane computes the bits
// a voice-by-voice render computes; the sums over the voices are then formed in voice order.
#include "Engine.h"

#include "Lanes.h"
#include "PhaseWrap.h"
#include "SignalMath.h"

#include <type_traits>

namespace tarnavel
{
namespace
{
using namespace lanes;
constexpr auto relaxed = std::memory_order_relaxed;
constexpr int chunkLength = 64;

float windowBound (int32_t index) noexcept
{
    return (float) (index < 0 ? 0 : (index > lastSampleIndex ? lastSampleIndex : index));
}

// Values that stay fixed while a stretch of samples between two note events renders.
struct SegmentValues
{
    float start1, end1, start2, end2, span2;
    const std::atomic<float>*brightness1, *hue1, *saturation1, *brightness2, *hue2, *saturation2;
    const float* wave;
    bool followsNote[3];
    float glide;
    float feedback1, feedback2, modLevel, huePm, lumFm, satAm;
    float lumAnd, lumAndRest, satOr, satOrRest, hueXor, hueXorRest;
    float gain1, gain2;
    float modToOsc3, modPm, modFm, halfModFm, modAm;
    float modAnd, modAndRest, modOr, modOrRest, modXor, modXorRest;
    int routing; // 0: modulation only, 1: oscillator 3 only, 2: both
    float route, routeRest;
    int placement; // 0: as is, 1: swapped, 2: crossfade
    CrossfadeGains crossfade;
};

// What every voice takes from the smoothed values at one sample.
struct SharedSample
{
    float bend;
    float octaves[3];
    LadderCoefficients filter;
};

template <class F>
struct ChannelLanes
{
    F x, xPrevious, y1, y2, y3, y4, y1Previous, y2Previous, y3Previous;
};

template <class F>
struct GroupState
{
    F level[3], coefficient[3], target[3];
    F phase[3], increment[3];
    F feedback1, feedback2;
    ChannelLanes<F> left, right;
    typename Companions<F>::Ints seed;
};

template <class Table>
Floats gather4 (const Table* table, const int32_t* index) noexcept
{
    if constexpr (std::is_same_v<Table, std::atomic<float>>)
        return make (table[index[0]].load (relaxed), table[index[1]].load (relaxed), table[index[2]].load (relaxed),
                     table[index[3]].load (relaxed));
    else
        return make (table[index[0]], table[index[1]], table[index[2]], table[index[3]]);
}

template <class F, class Table>
F gather (const Table* table, const int32_t* index) noexcept
{
    if constexpr (Width<F>::value == 4)
        return gather4 (table, index);
    else
        return { gather4 (table, index), gather4 (table, index + 4) };
}

template <class F>
F wrapLanes (F p, float start, float end) noexcept
{
    constexpr int width = Width<F>::value;
    const int inside = bits ((p >= splat<F> (start)) & (p <= splat<F> (end)));
    if (inside == (1 << width) - 1)
        return p;
    alignas (16) float values[width];
    store (values, p);
    for (int l = 0; l < width; ++l)
        if ((inside >> l & 1) == 0)
            values[l] = wrapOutsideWindow (values[l], start, end);
    return loadLanes<F> (values);
}

template <class F>
auto bitwiseOperands (F v) noexcept { return truncated (splat<F> (255.0f) * v); }

template <class F, class I>
F bitwiseBlend (I combined, float amount, float rest, F value) noexcept
{
    return toFloats (combined) * splat<F> (amount) / splat<F> (255.0f) + splat<F> (rest) * value;
}

template <class F>
void ladderStage (ChannelLanes<F>& c, F input, F noise, const LadderCoefficients& k) noexcept
{
    const F p = splat<F> (k.p), kk = splat<F> (k.k), tiny = splat<F> (antiDenormal);
    c.x = noise + input - splat<F> (k.r) * c.y4;
    const F y = p * c.xPrevious + p * c.x - kk * c.y1;
    const F square = y * y;
    c.y1 = y - splat<F> (0.15f) * square - splat<F> (0.15f) * (square * y);
    c.xPrevious = c.x;
    c.y2 = (c.y1 + c.y1Previous) * p - kk * c.y2;
    c.y1Previous = c.y1 + tiny;
    c.y3 = (c.y2 + c.y2Previous) * p - kk * c.y3;
    c.y2Previous = c.y2 + tiny;
    const F y4 = (c.y3 + c.y3Previous) * p - kk * c.y4;
    c.y3Previous = c.y3 + tiny;
    c.y4 = y4 - ((y4 * y4) * y4) * splat<F> (0.16666667f);
}

template <class F>
void ladderProcess (GroupState<F>& s, F& left, F& right, const LadderCoefficients& k) noexcept
{
    using I = typename Companions<F>::Ints;
    s.seed = multiplyLow (s.seed, splatInt<I> ((int32_t) 196314165u)) + splatInt<I> ((int32_t) 907633515u);
    const F uniform = bitsAsFloats ((s.seed & splatInt<I> (0x7FFFFF)) | splatInt<I> (0x40000000));
    const F q = splat<F> (k.q);
    const F noise = (uniform - splat<F> (3.0f)) * splat<F> (0.00002f) * q * q;
    ladderStage (s.left, left, noise, k);
    ladderStage (s.right, right, noise, k);
    left = splat<F> (k.gain) * s.left.y4;
    right = splat<F> (k.gain) * s.right.y4;
}

template <class F, class M>
void blendChannel (ChannelLanes<F>& c, const ChannelLanes<F>& before, M keep) noexcept
{
    c.x = select (keep, c.x, before.x);
    c.xPrevious = select (keep, c.xPrevious, before.xPrevious);
    c.y1 = select (keep, c.y1, before.y1);
    c.y2 = select (keep, c.y2, before.y2);
    c.y3 = select (keep, c.y3, before.y3);
    c.y4 = select (keep, c.y4, before.y4);
    c.y1Previous = select (keep, c.y1Previous, before.y1Previous);
    c.y2Previous = select (keep, c.y2Previous, before.y2Previous);
    c.y3Previous = select (keep, c.y3Previous, before.y3Previous);
}

// Lanes that are not sounding keep their state as it was before the sample.
template <class F, class M>
void blendState (GroupState<F>& s, const GroupState<F>& before, M keep) noexcept
{
    for (int k = 0; k < 3; ++k)
    {
        s.level[k] = select (keep, s.level[k], before.level[k]);
        s.coefficient[k] = select (keep, s.coefficient[k], before.coefficient[k]);
        s.target[k] = select (keep, s.target[k], before.target[k]);
        s.phase[k] = select (keep, s.phase[k], before.phase[k]);
        s.increment[k] = select (keep, s.increment[k], before.increment[k]);
    }
    s.feedback1 = select (keep, s.feedback1, before.feedback1);
    s.feedback2 = select (keep, s.feedback2, before.feedback2);
    blendChannel (s.left, before.left, keep);
    blendChannel (s.right, before.right, keep);
    s.seed = select (keep, s.seed, before.seed);
}

struct EnvelopeStageValues
{
    float decay[3], sustain[3];
};

// One sample of a set of voices: envelopes, oscillators, filter and stereo placement.
template <class F, class M>
void voiceSample (GroupState<F>& s, const SegmentValues& g, const SharedSample& shared, const EnvelopeStageValues& stages,
                  const F (&incrementTargets)[3], bool anyGliding, M gliding, F& outLeft, F& outRight) noexcept
{
    constexpr int width = Width<F>::value;
    const F one = splat<F> (1.0f), half = splat<F> (0.5f), hundredth = splat<F> (0.01f);

    F e[3];
    for (int k = 0; k < 3; ++k)
    {
        F level = (s.target[k] - s.level[k]) * s.coefficient[k] + s.level[k];
        level = raisedTo (level, splat<F> (envelopeFloor));
        const M attackOver = s.target[k] + level > splat<F> (3.0f);
        s.coefficient[k] = select (attackOver, splat<F> (stages.decay[k]), s.coefficient[k]);
        s.target[k] = select (attackOver, splat<F> (stages.sustain[k]), s.target[k]);
        s.level[k] = level;
        e[k] = level;
    }

    F a[3];
    for (int k = 0; k < 3; ++k)
    {
        if (anyGliding)
        {
            const F glided = (incrementTargets[k] - s.increment[k]) * splat<F> (g.glide) + s.increment[k];
            s.increment[k] = select (gliding, glided, incrementTargets[k]);
        }
        else
            s.increment[k] = incrementTargets[k];
        a[k] = s.increment[k] * splat<F> (shared.bend) * splat<F> (shared.octaves[k]);
    }

    alignas (16) int32_t index[width];

    // oscillator 1
    const F f1 = splat<F> (g.feedback1);
    F p1 = wrapLanes (s.phase[0], g.start1, g.end1);
    store (index, truncated (p1));
    p1 = ((s.feedback1 + one) * f1 + one - f1) * a[0] + p1;
    s.phase[0] = p1;
    const F o1 = gather<F> (g.brightness1, index) * e[0];
    s.feedback1 = o1;

    // colour signals at oscillator 1's pixel
    const F modLevel = splat<F> (g.modLevel);
    const F m = modLevel * o1;
    const F hm = (e[0] * gather<F> (g.hue1, index)) * modLevel;
    const F sm = (e[0] * gather<F> (g.saturation1, index)) * modLevel;

    // oscillator 2
    F p2 = s.phase[1] + hm * splat<F> (g.span2) * half * splat<F> (g.huePm) * hundredth;
    p2 = wrapLanes (p2, g.start2, g.end2);
    store (index, truncated (p2));
    const F lumFm = splat<F> (g.lumFm), f2 = splat<F> (g.feedback2);
    p2 = ((m + one) * half * lumFm + one - lumFm) * a[1] * ((s.feedback2 + one) * f2 + one - f2) + p2;
    s.phase[1] = p2;
    F o2 = gather<F> (g.brightness2, index) * e[1];
    const F satAm = splat<F> (g.satAm);
    o2 = o2 * (magnitude (sm) * satAm + one - satAm);
    o2 = bitwiseBlend (bitwiseOperands (m) & bitwiseOperands (o2), g.lumAnd, g.lumAndRest, o2);
    o2 = bitwiseBlend (bitwiseOperands (e[1] * gather<F> (g.saturation2, index)) | bitwiseOperands (sm), g.satOr,
                       g.satOrRest, o2);
    o2 = bitwiseBlend (bitwiseOperands (e[1] * gather<F> (g.hue2, index)) ^ bitwiseOperands (hm), g.hueXor,
                       g.hueXorRest, o2);
    s.feedback2 = o2;

    // modulation mix
    const F x = o1 * splat<F> (g.gain1) + o2 * splat<F> (g.gain2);

    // oscillator 3
    const F drive = x * splat<F> (g.modToOsc3);
    F p3 = s.phase[2] + drive * splat<F> (65536.0f) * half * splat<F> (g.modPm) * hundredth;
    p3 = wrapLanes (p3, 0.0f, 65536.0f);
    store (index, truncated (p3) & splatInt<typename Companions<F>::Ints> (lastSampleIndex));
    const F fm = splat<F> (g.modFm);
    p3 = ((drive + one) * half * fm + one - splat<F> (g.halfModFm)) * a[2] + p3;
    s.phase[2] = p3;
    F o3 = magnitude (drive) * splat<F> (g.modAm) + gather<F> (g.wave, index) * e[2];
    const auto driveBits = bitwiseOperands (drive);
    o3 = bitwiseBlend (driveBits & bitwiseOperands (o3), g.modAnd, g.modAndRest, o3);
    o3 = bitwiseBlend (driveBits | bitwiseOperands (o3), g.modOr, g.modOrRest, o3);
    o3 = bitwiseBlend (driveBits ^ bitwiseOperands (o3), g.modXor, g.modXorRest, o3);

    // filter, run twice
    F filterLeft, filterRight;
    if (g.routing == 0)
        filterLeft = splat<F> (0.0f), filterRight = x;
    else if (g.routing == 1)
        filterLeft = o3, filterRight = splat<F> (0.0f);
    else
        filterLeft = splat<F> (g.route) * o3, filterRight = splat<F> (g.routeRest) * x;
    ladderProcess (s, filterLeft, filterRight, shared.filter);
    ladderProcess (s, filterLeft, filterRight, shared.filter);

    // stereo placement
    if (g.placement == 0)
        outLeft = filterLeft, outRight = filterRight;
    else if (g.placement == 1)
        outLeft = filterRight, outRight = filterLeft;
    else
    {
        const F sine = splat<F> (g.crossfade.sineGain), cosine = splat<F> (g.crossfade.cosineGain);
        outLeft = sine * filterRight + cosine * filterLeft;
        outRight = sine * filterLeft + cosine * filterRight;
    }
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
        incrementTargets[k] = laneField<F> ([&] (int l)
        {
            const int note = lanes.voice[l]->note;
            return noteIncrements[g.followsNote[k] && note >= 0 && note < numNotes ? note : 0];
        });

    const F floor = splat<F> (envelopeFloor);
    for (int j = 0; j < length; ++j)
    {
        const int soundingLanes = bits ((s.level[0] > floor) | (s.level[1] > floor) | (s.level[2] > floor)) & activeLanes;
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
            (side == 0 ? lanes.ladder[l]->left : lanes.ladder[l]->right)
                = { c[0][l], c[2][l], c[3][l], c[4][l], c[5][l], c[1][l], c[6][l], c[7][l], c[8][l] };
        }
    }
}
} // namespace

void Engine::renderSamples (float* left, float* right, int from, int to) noexcept
{
    if (from >= to)
        return;

    SegmentValues g;
    g.start1 = windowBound (windowStart (0));
    g.end1 = windowBound (windowEnd (0));
    const int32_t start2 = windowStart (1), end2 = windowEnd (1);
    g.start2 = windowBound (start2);
    g.end2 = windowBound (end2);
    g.span2 = g.end2 - g.start2;
    g.brightness1 = tables[0].brightness;
    g.hue1 = tables[0].hue;
    g.saturation1 = tables[0].saturation;
    g.brightness2 = tables[1].brightness;
    g.hue2 = tables[1].hue;
    g.saturation2 = tables[1].saturation;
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
        g.gain1 = fromOsc1 < 1.0f ? fromOsc1 : 1.0f;
        g.gain2 = fromOsc2 < 1.0f ? fromOsc2 : 1.0f;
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

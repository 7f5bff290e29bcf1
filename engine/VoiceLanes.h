#pragma once

// One sample of up to eight voices side by side in lanes: envelopes, the oscillator chain, the ladder filter
// run twice and the stereo placement, each lane in the written order of one voice's operations.
#include "Engine.h"
#include "Lanes.h"
#include "PhaseWrap.h"
#include "SignalMath.h"

#include <type_traits>

// The sample's code is inlined into the loop over the chunk, so that the voices' state can stay in registers.
#define TARNAVEL_LANES_INLINE [[gnu::always_inline]] inline

namespace tarnavel::voicelanes
{
using namespace lanes;
inline constexpr auto relaxed = std::memory_order_relaxed;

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

// The segment's values in every lane, made once per chunk rather than once per use.
template <class F>
struct SegmentLanes
{
    F start1, end1, start2, end2, span2, glide;
    F feedback1, feedback2, modLevel, huePm, lumFm, satAm;
    F lumAnd, lumAndRest, satOr, satOrRest, hueXor, hueXorRest;
    F gain1, gain2;
    F modToOsc3, modPm, modFm, halfModFm, modAm;
    F modAnd, modAndRest, modOr, modOrRest, modXor, modXorRest;
    F route, routeRest, sineGain, cosineGain;

    explicit SegmentLanes (const SegmentValues& g) noexcept
        : start1 (splat<F> (g.start1)),
          end1 (splat<F> (g.end1)),
          start2 (splat<F> (g.start2)),
          end2 (splat<F> (g.end2)),
          span2 (splat<F> (g.span2)),
          glide (splat<F> (g.glide)),
          feedback1 (splat<F> (g.feedback1)),
          feedback2 (splat<F> (g.feedback2)),
          modLevel (splat<F> (g.modLevel)),
          huePm (splat<F> (g.huePm)),
          lumFm (splat<F> (g.lumFm)),
          satAm (splat<F> (g.satAm)),
          lumAnd (splat<F> (g.lumAnd)),
          lumAndRest (splat<F> (g.lumAndRest)),
          satOr (splat<F> (g.satOr)),
          satOrRest (splat<F> (g.satOrRest)),
          hueXor (splat<F> (g.hueXor)),
          hueXorRest (splat<F> (g.hueXorRest)),
          gain1 (splat<F> (g.gain1)),
          gain2 (splat<F> (g.gain2)),
          modToOsc3 (splat<F> (g.modToOsc3)),
          modPm (splat<F> (g.modPm)),
          modFm (splat<F> (g.modFm)),
          halfModFm (splat<F> (g.halfModFm)),
          modAm (splat<F> (g.modAm)),
          modAnd (splat<F> (g.modAnd)),
          modAndRest (splat<F> (g.modAndRest)),
          modOr (splat<F> (g.modOr)),
          modOrRest (splat<F> (g.modOrRest)),
          modXor (splat<F> (g.modXor)),
          modXorRest (splat<F> (g.modXorRest)),
          route (splat<F> (g.route)),
          routeRest (splat<F> (g.routeRest)),
          sineGain (splat<F> (g.crossfade.sineGain)),
          cosineGain (splat<F> (g.crossfade.cosineGain))
    {
    }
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

// One table read per lane, each into a register.
template <class F, class Table>
TARNAVEL_LANES_INLINE F gather (const Table* table, const int32_t* index) noexcept
{
    // The indices lie in 0..65535: read as unsigned, they need no sign extension.
    const auto at = [table, index] (int l)
    {
        if constexpr (std::is_same_v<Table, std::atomic<float>>)
            return loadRelaxed<F> (table[(uint32_t) index[l]]);
        else
            return table[(uint32_t) index[l]];
    };
    if constexpr (Width<F>::value == 4)
        return makeLanes<F> (at (0), at (1), at (2), at (3));
    else
        return makeLanes<F> (at (0), at (1), at (2), at (3), at (4), at (5), at (6), at (7));
}

// The window wrap of every lane: start and end as lanes for the test, as floats for the lanes that left the window.
template <class F>
TARNAVEL_LANES_INLINE F wrapLanes (F p, F startLanes, F endLanes, float start, float end) noexcept
{
    constexpr int width = Width<F>::value;
    const int inside = bits ((p >= startLanes) & (p <= endLanes));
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
auto bitwiseOperands (F v) noexcept
{
    return truncated (splat<F> (255.0f) * v);
}

template <class F, class I>
F bitwiseBlend (I combined, F amount, F rest, F value) noexcept
{
    return toFloats (combined) * amount / splat<F> (255.0f) + rest * value;
}

template <class F>
TARNAVEL_LANES_INLINE void ladderStage (ChannelLanes<F>& c, F input, F noise, const LadderCoefficients& k) noexcept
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
TARNAVEL_LANES_INLINE void ladderProcess (GroupState<F>& s, F& left, F& right, const LadderCoefficients& k) noexcept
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

// One sample of a set of voices runs in four stages, each with state of its own: envelopes and oscillator 1,
// oscillator 2 and the mix, oscillator 3, the filter and the stereo placement. A stage hands on what the next needs,
// so that the stages of successive samples can run side by side (renderLanes).
template <class F>
struct InFlight
{
    F e1, e2, a1, a2;          // envelopes 2 and 3, increments of oscillators 2 and 3
    F o1, m, hm, sm;           // oscillator 1 and the colour signals at its pixel
    F o2, saturation2, hue2;   // oscillator 2 before its bitwise blends, the colour at its pixel
    F x;                       // the modulation mix
    F drive, o3;               // oscillator 3 before its bitwise blends
    F filterLeft, filterRight; // the filter's inputs, then its outputs after the first pass
};

template <class F, class M>
TARNAVEL_LANES_INLINE void envelopesAndOscillatorOne (GroupState<F>& s, const SegmentValues& g,
                                                      const SegmentLanes<F>& c, const SharedSample& shared,
                                                      const EnvelopeStageValues& stages, const F (&incrementTargets)[3],
                                                      bool anyGliding, M gliding, InFlight<F>& v) noexcept
{
    const F one = splat<F> (1.0f);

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
        // without glide the increments hold their targets from the chunk's start (renderLanes)
        if (anyGliding)
        {
            const F glided = (incrementTargets[k] - s.increment[k]) * c.glide + s.increment[k];
            s.increment[k] = select (gliding, glided, incrementTargets[k]);
        }
        a[k] = s.increment[k] * splat<F> (shared.bend) * splat<F> (shared.octaves[k]);
    }

    alignas (16) int32_t index[Width<F>::value];
    const F f1 = c.feedback1;
    F p1 = wrapLanes (s.phase[0], c.start1, c.end1, g.start1, g.end1);
    store (index, truncated (p1));
    p1 = ((s.feedback1 + one) * f1 + one - f1) * a[0] + p1;
    s.phase[0] = p1;
    const F o1 = gather<F> (g.brightness1, index) * e[0];
    s.feedback1 = o1;

    // colour signals at oscillator 1's pixel
    const F modLevel = c.modLevel;
    v.o1 = o1;
    v.m = modLevel * o1;
    v.hm = (e[0] * gather<F> (g.hue1, index)) * modLevel;
    v.sm = (e[0] * gather<F> (g.saturation1, index)) * modLevel;
    v.e1 = e[1];
    v.e2 = e[2];
    v.a1 = a[1];
    v.a2 = a[2];
}

// Stage 2, in two halves: oscillator 2 read at its phase, then its bitwise blends and the modulation mix.
template <class F>
TARNAVEL_LANES_INLINE void oscillatorTwoRead (GroupState<F>& s, const SegmentValues& g, const SegmentLanes<F>& c,
                                              InFlight<F>& v) noexcept
{
    const F one = splat<F> (1.0f), half = splat<F> (0.5f), hundredth = splat<F> (0.01f);
    alignas (16) int32_t index[Width<F>::value];
    F p2 = s.phase[1] + v.hm * c.span2 * half * c.huePm * hundredth;
    p2 = wrapLanes (p2, c.start2, c.end2, g.start2, g.end2);
    store (index, truncated (p2));
    const F lumFm = c.lumFm, f2 = c.feedback2;
    p2 = ((v.m + one) * half * lumFm + one - lumFm) * v.a1 * ((s.feedback2 + one) * f2 + one - f2) + p2;
    s.phase[1] = p2;
    const F o2 = gather<F> (g.brightness2, index) * v.e1;
    const F satAm = c.satAm;
    v.o2 = o2 * (magnitude (v.sm) * satAm + one - satAm);
    v.saturation2 = v.e1 * gather<F> (g.saturation2, index);
    v.hue2 = v.e1 * gather<F> (g.hue2, index);
}

template <class F>
TARNAVEL_LANES_INLINE void oscillatorTwoBlendsAndMix (GroupState<F>& s, const SegmentLanes<F>& c,
                                                      InFlight<F>& v) noexcept
{
    F o2 = v.o2;
    o2 = bitwiseBlend (bitwiseOperands (v.m) & bitwiseOperands (o2), c.lumAnd, c.lumAndRest, o2);
    o2 = bitwiseBlend (bitwiseOperands (v.saturation2) | bitwiseOperands (v.sm), c.satOr, c.satOrRest, o2);
    o2 = bitwiseBlend (bitwiseOperands (v.hue2) ^ bitwiseOperands (v.hm), c.hueXor, c.hueXorRest, o2);
    s.feedback2 = o2;

    // modulation mix
    v.x = v.o1 * c.gain1 + o2 * c.gain2;
}

// Stage 3, in two halves: oscillator 3 read at its phase, then its bitwise blends and the routing.
template <class F>
TARNAVEL_LANES_INLINE void oscillatorThreeRead (GroupState<F>& s, const SegmentValues& g, const SegmentLanes<F>& c,
                                                InFlight<F>& v) noexcept
{
    const F one = splat<F> (1.0f), half = splat<F> (0.5f), hundredth = splat<F> (0.01f);
    alignas (16) int32_t index[Width<F>::value];
    const F drive = v.x * c.modToOsc3;
    F p3 = s.phase[2] + drive * splat<F> (65536.0f) * half * c.modPm * hundredth;
    p3 = wrapLanes (p3, splat<F> (0.0f), splat<F> (65536.0f), 0.0f, 65536.0f);
    store (index, truncated (p3) & splatInt<typename Companions<F>::Ints> (lastSampleIndex));
    const F fm = c.modFm;
    p3 = ((drive + one) * half * fm + one - c.halfModFm) * v.a2 + p3;
    s.phase[2] = p3;
    v.drive = drive;
    v.o3 = magnitude (drive) * c.modAm + gather<F> (g.wave, index) * v.e2;
}

template <class F>
TARNAVEL_LANES_INLINE void oscillatorThreeBlendsAndRouting (const SegmentValues& g, const SegmentLanes<F>& c,
                                                            InFlight<F>& v) noexcept
{
    F o3 = v.o3;
    const auto driveBits = bitwiseOperands (v.drive);
    o3 = bitwiseBlend (driveBits & bitwiseOperands (o3), c.modAnd, c.modAndRest, o3);
    o3 = bitwiseBlend (driveBits | bitwiseOperands (o3), c.modOr, c.modOrRest, o3);
    o3 = bitwiseBlend (driveBits ^ bitwiseOperands (o3), c.modXor, c.modXorRest, o3);

    if (g.routing == 0)
        v.filterLeft = splat<F> (0.0f), v.filterRight = v.x;
    else if (g.routing == 1)
        v.filterLeft = o3, v.filterRight = splat<F> (0.0f);
    else
        v.filterLeft = c.route * o3, v.filterRight = c.routeRest * v.x;
}

// Stage 4, in two halves: the filter's first pass, then its second pass and the stereo placement.
template <class F>
TARNAVEL_LANES_INLINE void filterFirstPass (GroupState<F>& s, const SharedSample& shared, InFlight<F>& v) noexcept
{
    ladderProcess (s, v.filterLeft, v.filterRight, shared.filter);
}

template <class F>
TARNAVEL_LANES_INLINE void filterSecondPassAndPlacement (GroupState<F>& s, const SegmentValues& g,
                                                         const SegmentLanes<F>& c, const SharedSample& shared,
                                                         InFlight<F>& v, F& outLeft, F& outRight) noexcept
{
    F filterLeft = v.filterLeft, filterRight = v.filterRight;
    ladderProcess (s, filterLeft, filterRight, shared.filter);

    if (g.placement == 0)
        outLeft = filterLeft, outRight = filterRight;
    else if (g.placement == 1)
        outLeft = filterRight, outRight = filterLeft;
    else
    {
        const F sine = c.sineGain, cosine = c.cosineGain;
        outLeft = sine * filterRight + cosine * filterLeft;
        outRight = sine * filterLeft + cosine * filterRight;
    }
}

// One sample of a set of voices: the four stages in turn.
template <class F, class M>
TARNAVEL_LANES_INLINE void voiceSample (GroupState<F>& s, const SegmentValues& g, const SegmentLanes<F>& c,
                                        const SharedSample& shared, const EnvelopeStageValues& stages,
                                        const F (&incrementTargets)[3], bool anyGliding, M gliding, F& outLeft,
                                        F& outRight) noexcept
{
    InFlight<F> v;
    envelopesAndOscillatorOne (s, g, c, shared, stages, incrementTargets, anyGliding, gliding, v);
    oscillatorTwoRead (s, g, c, v);
    oscillatorTwoBlendsAndMix (s, c, v);
    oscillatorThreeRead (s, g, c, v);
    oscillatorThreeBlendsAndRouting (g, c, v);
    filterFirstPass (s, shared, v);
    filterSecondPassAndPlacement (s, g, c, shared, v, outLeft, outRight);
}

} // namespace tarnavel::voicelanes

/*
 * Computes the instrument's output sample by sample in plain float and double arithmetic, as the
 * reference the engine must match bit for bit. The constructor fills the note frequencies and four
 * waveform tables, prepare sets the rate and clears voices, and setParameter stores each value and
 * recomputes what is derived from it. render parses the block's MIDI into events, runs sample up
 * to each event and noteEvent at it, then frees voices whose envelopes have decayed. sample glides
 * the smoothed values toward their targets, sums voiceSample over sounding voices and removes DC.
 */
#include "ReferenceEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace tarnavel::test
{
namespace
{
// The value is scaled by 255 and truncated toward zero; for example 0.5 gives 127 and -0.5 gives
// -127. Anything outside the int32 range becomes INT32_MIN, and so does NaN, because both
// comparisons fail.
int32_t I (float v)
{
    const float scaled = 255.0f * v;
    if (scaled >= -2147483648.0f && scaled < 2147483648.0f)
        return (int32_t) scaled;
    return INT32_MIN;
}

// A NaN passes through unchanged.
float lim (float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
} // namespace

ReferenceEngine::ReferenceEngine()
    : b1 (65536),
      h1 (65536),
      s1 (65536),
      b2 (65536),
      h2 (65536),
      s2 (65536),
      saw (65536),
      square (65536),
      triangle (65536),
      sine (65536)
{
    notes[0] = 32.703195662574835;
    // Each note is the previous one times a fixed ratio, accumulated in double, so the table must
    // be built in this order to give the same values.
    for (int n = 1; n < 128; ++n)
        notes[n] = notes[n - 1] * 1.0594630943592953;
    for (int i = 0; i < 65536; ++i)
    {
        // Saw rises from -1 to just under 1; square is 1 for the first half and -1 for the second.
        saw[i] = (float) ((double) i / 65536.0 * 2.0 - 1.0);
        square[i] = i < 32768 ? 1.0f : -1.0f;
        const double t = (double) i / 16384.0;
        // With t = i / 16384 in 0..4, the triangle rises from 0 to 1, falls to -1 at t = 3, then
        // rises back toward 0. The sine is one full period over the table.
        triangle[i] = (float) (t <= 1.0 ? t : (t <= 3.0 ? 2.0 - t : t - 4.0));
        sine[i] = (float) std::sin ((double) i * 3.14159265358979323846 / 32768.0);
    }
}

void ReferenceEngine::prepare (double r)
{
    rate = (float) r;
    inverse = 1.0 / (double) rate;
    // This is the phase increment per hertz in table steps; for example 65536 / 44100 is about
    // 1.486.
    step = (float) (65536.0 * inverse);
    // Only voices, events and the DC state are reset; filters, feedback values and glided values
    // keep their state.
    for (auto& v : voices)
        v = VoiceRecord {};
    activeCount = 0;
    events.clear();
    dcIn[0] = dcIn[1] = dcOut[0] = dcOut[1] = 0.0f;
    // The DC blocker coefficient is about 0.99714 at 44100.
    dcR = 1.0f - 126.0f / rate;
}

// Below 0.01 the constant; otherwise, in double, r = exp (5.5 - 7.5 x) / rate and the float 1 - exp (-r), the
// exponential rounded to float before the subtraction.
float ReferenceEngine::stageCoefficient (float x, float constant) const
{
    if (x < 0.01f)
        return constant;
    // Worked example at 44100 with x = 0.5: exp (1.75) is about 5.755, r is about 1.305e-4, and
    // the coefficient is about 1.305e-4.
    const double r = std::exp (5.5 - 7.5 * (double) x) * inverse;
    const float e = (float) std::exp (-r);
    return 1.0f - e;
}

// Derived values are the bend range round (24 x), cutoff 12500 x², resonance 0.2..2.25, glide 1 -
// x, and the wave round (3 x) clamped to 0..3. For example x = 0.5 gives 1.5, which rounds to even
// as 2, the triangle table.
void ReferenceEngine::setParameter (int index, float x)
{
    if (index >= Osc1Attack && index <= Osc3Release)
    {
        // The oscillator is index / 4, and the stage is index % 4 in the order attack, decay,
        // sustain, release.
        const int k = index / 4;
        switch (index % 4)
        {
            case 0: derived.attack[k] = stageCoefficient (x, 0.1f); break;
            case 1: derived.decay[k] = stageCoefficient (x, 0.01f); break;
            case 2: derived.sustain[k] = x; break;
            default: derived.release[k] = stageCoefficient (x, 0.1f); break;
        }
    }
    else if (index == PBRange)
        derived.bendRange = (int32_t) std::nearbyint (24.0f * x); // the default rounding: ties to even
    else if (index >= Osc1Octave && index <= Osc3Octave)
    {
        // the exponent in float (x = 0.7 gives exactly 1), the power in double
        const float exponent = 20.0f * x - 14.0f;
        // For example x = 0.75 gives exponent 1 and a factor of 2.
        derived.octave[index - Osc1Octave] = (float) std::pow (2.0, (double) exponent);
    }
    else if (index == Glide)
        derived.glide = 1.0f - x;
    else if (index == Cutoff)
        derived.cutoff = 12500.0f * x * x;
    else if (index == Resonance)
        derived.resonance = 2.05f * x + 0.2f;
    else if (index == Osc3Waveform)
        derived.wave = std::clamp ((int32_t) std::nearbyint (3.0f * x), 0, 3);
    // Every raw value is stored, including those that also have derived values, because midi and
    // voiceSample read values directly.
    values[index] = x;
}

void ReferenceEngine::setWindow (int picture, int32_t start, int32_t end)
{
    // Both bounds are inclusive for wrap and are read as floats every sample.
    windowStart[picture] = start;
    windowEnd[picture] = end;
}

void ReferenceEngine::copyTables (const Engine& engine)
{
    for (int i = 0; i < 65536; ++i)
    {
        // Table 0 feeds the first oscillator and table 1 the second.
        b1[i] = engine.pictureTables (0).brightness[i];
        h1[i] = engine.pictureTables (0).hue[i];
        s1[i] = engine.pictureTables (0).saturation[i];
        b2[i] = engine.pictureTables (1).brightness[i];
        h2[i] = engine.pictureTables (1).hue[i];
        s2[i] = engine.pictureTables (1).saturation[i];
    }
}

void ReferenceEngine::midi (int position, const std::vector<uint8_t>& bytes)
{
    const int status = bytes[0];
    // System messages, status 0xF0 and above, are ignored.
    if (status >= 0xF0)
        return;
    const float c16 = values[Channel] * 16.0f;
    // A channel value rounding to 0 accepts every channel. Otherwise round (16 x) is the channel
    // counted from 1, so x = 0.0625 accepts only status low nibble 0.
    const int c = (int) std::nearbyint ((double) c16);
    if (c != 0 && (status & 15) != c - 1)
        return;
    const int d1 = bytes[1] & 127, d2 = bytes[2] & 127;
    const auto add = [&] (int32_t note, int32_t velocity)
    {
        // At most 42 events are kept per render, so further notes and pedal releases are dropped,
        // while controllers and bends still act.
        if (events.size() < 42)
            events.push_back ({ position, note, velocity });
    };
    switch (status >> 4)
    {
        // A note-on of velocity 0 becomes an event of velocity 0, which noteEvent treats as a
        // release.
        case 9: add (d1, d2 > 0 ? d2 : 0); break;
        case 8: add (d1, 0); break;
        case 11:
            // Controller 123 acts at parse time, not at its position: every envelope heads to 0
            // with coefficient 0.2, and sustain clears without a release event.
            if (d1 == 123)
            {
                for (auto& v : voices)
                    for (auto& e : v.env)
                    {
                        e.coefficient = 0.2f;
                        e.target = 0.0f;
                    }
                sustainFlag = 0;
            }
            if (d1 == 64)
            {
                // Values 64..127 hold the pedal. Releasing it queues note -2, which releases every
                // voice that noteEvent marked with key -2.
                sustainFlag = d2 & 64;
                if (sustainFlag == 0)
                    add (-2, 0);
            }
            break;
        case 14:
        {
            const int v = d2 * 128 + d1;
            const int R = derived.bendRange;
            const int d = v - 8192;
            // Bend is set at parse time, so the block's last bend message holds from its first
            // sample. Dividing up by 8191 and down by 8192 makes both ends reach exactly 2^(R/12)
            // at 16383 and 2^(-R/12) at 0.
            if (v == 8192)
                bendTarget = 1.0f;
            else if (d > 0)
                bendTarget = (float) std::pow (2.0, (double) (R * d) / (12.0 * 8191.0));
            else
                bendTarget = (float) std::pow (2.0, (double) (R * d) / (12.0 * 8192.0));
            break;
        }
        default: break;
    }
}

void ReferenceEngine::noteEvent (int32_t n, int32_t velocity)
{
    if (velocity > 0)
    {
        // The scan takes the first voice holding this note or free. Voices passed before it that
        // are not in attack (target below 2) compete by their lowest envelope level to be stolen.
        float lowest = 100.0f;
        int candidate = -1, found = -1;
        for (int i = 0; i < 6; ++i)
        {
            if (voices[i].note == n || voices[i].note == -1)
            {
                found = i;
                break;
            }
            for (int k = 0; k < 3; ++k)
                if (voices[i].env[k].target < 2.0f && voices[i].env[k].level < lowest)
                {
                    candidate = i;
                    lowest = voices[i].env[k].level;
                }
        }
        if (found >= 0 && voices[found].note == n)
        {
            auto& v = voices[found];
            // A still-sounding voice with the same note only restarts its attack, keeping its
            // phases and levels.
            const bool sounding = v.env[0].level > 0.001f || v.env[1].level > 0.001f || v.env[2].level > 0.001f;
            if (sounding)
            {
                v.key = n;
                v.velocity = velocity;
                for (int k = 0; k < 3; ++k)
                {
                    v.env[k].target = 2.0f;
                    v.env[k].coefficient = derived.attack[k];
                }
                return;
            }
        }
        // Otherwise the found voice is restarted, else the quietest candidate, else voice 0, from
        // the oscillator start positions.
        auto& v = voices[found >= 0 ? found : (candidate >= 0 ? candidate : 0)];
        v.phase[0] = values[Osc1Start] * 65535.0f;
        v.phase[1] = values[Osc2Start] * 65535.0f;
        v.phase[2] = 0.0f;
        v.glide = -1;
        v.key = n;
        v.note = n;
        v.velocity = velocity;
        for (int k = 0; k < 3; ++k)
        {
            // Adding 0.002 lifts a voice at the 0.001 floor above it, so sample treats it as
            // sounding from the next sample.
            v.env[k].level = v.env[k].level + 0.002f;
            v.env[k].target = 2.0f;
            v.env[k].coefficient = derived.attack[k];
        }
        return;
    }

    for (auto& v : voices)
        if (v.key == n)
        {
            // With sustain held, the voice is marked -2 and keeps sounding until the pedal release
            // event.
            if (sustainFlag == 0)
            {
                for (int k = 0; k < 3; ++k)
                {
                    v.env[k].target = 0.0f;
                    v.env[k].coefficient = derived.release[k];
                }
                v.key = -1;
                v.glide = -1;
            }
            else
                v.key = -2;
        }
}

float ReferenceEngine::wrap (float p, float s, float e)
{
    long long steps = 0;
    // The loop adds or subtracts the window width until p lies in s..e, both ends included; for
    // example s = 100, e = 140, p = 185 takes two steps to reach 105. In a zero-width window, a p
    // outside never moves, so the step limit throws.
    while (p < s || p > e)
    {
        if (p < s)
            p += (e - s);
        if (p > e)
            p -= (e - s);
        if (++steps > 100000000)
            throw std::runtime_error ("wrap does not end");
    }
    // longestWrap keeps the most steps any single wrap has needed.
    if (steps > longestWrap)
        longestWrap = steps;
    return p;
}

void ReferenceEngine::setCoefficients (Filter& f, float c, float s, float w)
{
    // Resonance is clamped to 0.2..2.25 and cutoff to 20..20000 before the cutoff is multiplied by
    // w, the sample period; for example 3125 at 44100 gives f of about 0.0709.
    f.q = lim (s, 0.2f, 2.25f) + 0.0005f;
    f.f = lim (c, 20.0f, 20000.0f) * w;
    f.p = (1.8f - 0.8f * f.f) * f.f;
    f.k = 2.0f * f.p - 1.0f;
    f.t = (1.0f - f.p) * 1.386249f;
    f.t2 = f.t * f.t + 12.0f;
    f.r_ = (6.0f * f.t + f.t2) * f.q / (f.t2 - 6.0f * f.t);
    f.gain = (1.5f - 2.0f * f.f) * (1.5f * f.q + 1.0f);
}

void ReferenceEngine::stage (FilterChannel& c, float a, float noise, const Filter& f)
{
    // Four one-pole sections run in series with feedback from the last output, and the first and
    // last outputs pass through cubic polynomials. The 1e-15 added to each stored previous value
    // is part of the result and is needed for bit equality.
    c.x = noise + a - f.r_ * c.y4;
    float y = f.p * c.xp + f.p * c.x - f.k * c.y1;
    c.y1 = y - 0.15f * (y * y) - 0.15f * ((y * y) * y);
    c.xp = c.x;
    c.y2 = (c.y1 + c.y1p) * f.p - f.k * c.y2;
    c.y1p = c.y1 + 1e-15f;
    c.y3 = (c.y2 + c.y2p) * f.p - f.k * c.y3;
    c.y2p = c.y2 + 1e-15f;
    y = (c.y3 + c.y3p) * f.p - f.k * c.y4;
    c.y3p = c.y3 + 1e-15f;
    c.y4 = y - ((y * y) * y) * 0.16666667f;
}

void ReferenceEngine::process (Filter& f, float& a, float& b)
{
    f.seed = f.seed * 196314165u + 907633515u;
    // After a linear congruential step, the seed's low 23 bits become the mantissa of a float in
    // [2, 4), so F - 3 lies in [-1, 1). The same noise, scaled by q², goes into both channels.
    const uint32_t bits = (f.seed & 0x7FFFFFu) | 0x40000000u;
    float F;
    std::memcpy (&F, &bits, 4);
    const float noise = (F - 3.0f) * 0.00002f * f.q * f.q;
    stage (f.l, a, noise, f);
    stage (f.r, b, noise, f);
    a = f.gain * f.l.y4;
    b = f.gain * f.r.y4;
}

float ReferenceEngine::mix (float a, float b, float c)
{
    // At the ends one input is returned exactly. Between them, both weights come from the same
    // curve, Q of P, evaluated at w and at w + 1.5707964.
    if (c <= 0.0f)
        return a;
    if (c >= 1.0f)
        return b;
    const auto P = [] (float z) { return 1.2732395f * z - 0.40528473f * z * std::fabs (z); };
    const auto Q = [] (float y) { return (y * std::fabs (y) - y) * 0.225f + y; };
    const float w = c * 1.5707964f;
    return Q (P (w)) * b + Q (P (w + 1.5707964f)) * a;
}

void ReferenceEngine::voiceSample (int vi, float& left, float& right)
{
    auto& v = voices[vi];
    float e[3];
    for (int k = 0; k < 3; ++k)
    {
        auto& env = v.env[k];
        // Each envelope takes a one-pole step toward its target, floored at 0.001. An attack
        // targets 2, so target + level exceeds 3 once the level passes 1, which switches it to
        // decay toward sustain.
        env.level = (env.target - env.level) * env.coefficient + env.level;
        if (env.level < 0.001f)
            env.level = 0.001f;
        if (env.target + env.level > 3.0f)
        {
            env.coefficient = derived.decay[k];
            env.target = derived.sustain[k];
        }
        e[k] = env.level;
    }

    float a[3];
    const float m[3] = { octave[0], octave[1], octave[2] };
    for (int k = 0; k < 3; ++k)
    {
        // An oscillator whose Midi value is at most 0.5 stays at note 0's pitch instead of
        // following the played note.
        const int index = values[Osc1Midi + k] > 0.5f ? v.note : 0;
        const float t = (float) notes[index] * step;
        // A glide of -1 sets the increment directly; otherwise it moves toward t by derived.glide
        // each sample.
        if (v.glide == -1)
            v.increment[k] = t;
        else
            v.increment[k] = (t - v.increment[k]) * derived.glide + v.increment[k];
        a[k] = v.increment[k] * bend * m[k];
    }

    const float s1w = (float) windowStart[0], e1w = (float) windowEnd[0];
    // The table is read at the wrapped phase before it advances. Feedback scales the increment
    // from 1 to fb1 + 1 as F1 goes from 0 to 1.
    v.phase[0] = wrap (v.phase[0], s1w, e1w);
    const int i1 = (int) v.phase[0];
    const float F1 = values[Osc1Feedback];
    v.phase[0] = ((fb1[vi] + 1.0f) * F1 + 1.0f - F1) * a[0] + v.phase[0];
    const float o1 = b1[i1] * e[0];
    fb1[vi] = o1;

    const float L = values[Osc1ModLevel];
    const float M = L * o1;
    // The first oscillator's hue, saturation and brightness, scaled by its envelope and mod level,
    // modulate the second.
    const float Hm = (e[0] * h1[i1]) * L;
    const float Sm = (e[0] * s1[i1]) * L;

    const float s2w = (float) windowStart[1], e2w = (float) windowEnd[1];
    // Phase modulation pushes the phase by Hm times half the window width times HuePM / 100 before
    // wrapping.
    v.phase[1] = v.phase[1] + Hm * (float) (windowEnd[1] - windowStart[1]) * 0.5f * values[HuePM] * 0.01f;
    v.phase[1] = wrap (v.phase[1], s2w, e2w);
    const int i2 = (int) v.phase[1];
    const float FM2 = values[LumFM], F2 = values[Osc2Feedback];
    v.phase[1] = ((M + 1.0f) * 0.5f * FM2 + 1.0f - FM2) * a[1] * ((fb2[vi] + 1.0f) * F2 + 1.0f - F2) + v.phase[1];
    float o2 = b2[i2] * e[1];
    o2 = o2 * (std::fabs (Sm) * values[SatAM] + 1.0f - values[SatAM]);
    float A = values[LumBitwiseAND];
    o2 = (float) (I (M) & I (o2)) * A / 255.0f + (1.0f - A) * o2;
    const float R = values[SatBitwiseOR];
    o2 = (float) (I (e[1] * s2[i2]) | I (Sm)) * R / 255.0f + (1.0f - R) * o2;
    const float X = values[HueBitwiseXOR];
    o2 = (float) (I (e[1] * h2[i2]) ^ I (Hm)) * X / 255.0f + (1.0f - X) * o2;
    fb2[vi] = o2;

    const float c = values[ModOscMix];
    float g1, g2;
    // Worked example: c = 0.25 gives weights 1 and 0.5, and c = 0.75 gives 0.5 and 1.
    if (c <= 0.0f)
        g1 = 1.0f, g2 = 0.0f;
    else if (c >= 1.0f)
        g1 = 0.0f, g2 = 1.0f;
    else
        g1 = std::min (2.0f - 2.0f * c, 1.0f), g2 = std::min (2.0f * c, 1.0f);
    const float x = o1 * g1 + o2 * g2;

    const float dv = x * values[ModToOsc3];
    v.phase[2] = v.phase[2] + dv * 65536.0f * 0.5f * values[ModPM] * 0.01f;
    // This window includes 65536, so the index is taken modulo 65536 and a phase of 65536 reads
    // entry 0.
    v.phase[2] = wrap (v.phase[2], 0.0f, 65536.0f);
    const int i3 = ((int) v.phase[2]) % 65536;
    const float f = values[ModFM];
    v.phase[2] = ((dv + 1.0f) * 0.5f * f + 1.0f - 0.5f * f) * a[2] + v.phase[2];
    const std::vector<float>* tablesByWave[4] = { &saw, &square, &triangle, &sine };
    const auto& W = *tablesByWave[derived.wave];
    // dv both adds amplitude here and takes part in the logic stages below.
    float o3 = std::fabs (dv) * values[ModAM] + W[i3] * e[2];
    A = values[ModBitwiseAND];
    o3 = (float) (I (dv) & I (o3)) * A / 255.0f + (1.0f - A) * o3;
    const float Rr = values[ModBitwiseOR];
    o3 = (float) (I (dv) | I (o3)) * Rr / 255.0f + (1.0f - Rr) * o3;
    const float Xx = values[ModBitwiseXOR];
    o3 = (float) (I (dv) ^ I (o3)) * Xx / 255.0f + (1.0f - Xx) * o3;

    auto& filter = filters[vi];
    // Coefficients are recomputed every sample from the smoothed cutoff and resonance.
    setCoefficients (filter, cutoff, resonance, (float) inverse);
    const float route = values[Osc3ModMix];
    // Osc3ModMix routes o3 to the left filter input and x to the right, sharing them in proportion
    // between the ends.
    float inL = route <= 0.0f ? 0.0f : (route >= 1.0f ? o3 : route * o3);
    float inR = route <= 0.0f ? x : (route >= 1.0f ? 0.0f : (1.0f - route) * x);
    // There are two filter passes per sample, and each advances the noise seed.
    process (filter, inL, inR);
    process (filter, inL, inR);
    // Stereo crossfades each side toward the other channel's signal.
    left += mix (inL, inR, values[Stereo]);
    right += mix (inR, inL, values[Stereo]);
}

void ReferenceEngine::sample (float& left, float& right)
{
    // Each glided value moves 0.0005 of the way to its target per sample. bend and octave start at
    // 0, so they rise from 0 unless a silent render has already snapped them.
    bend = (bendTarget - bend) * 0.0005f + bend;
    cutoff = (derived.cutoff - cutoff) * 0.0005f + cutoff;
    resonance = (derived.resonance - resonance) * 0.0005f + resonance;
    for (int k = 0; k < 3; ++k)
        octave[k] = (derived.octave[k] - octave[k]) * 0.0005f + octave[k];

    float sumL = 0.0f, sumR = 0.0f;
    for (int v = 0; v < 6; ++v)
    {
        const auto& env = voices[v].env;
        // Only voices with an envelope above the 0.001 floor are computed, so silent voices keep
        // their state unchanged.
        if (env[0].level > 0.001f || env[1].level > 0.001f || env[2].level > 0.001f)
            voiceSample (v, sumL, sumR);
    }

    const float in[2] = { sumL, sumR };
    float out[2];
    for (int c = 0; c < 2; ++c)
    {
        // Each channel passes through the DC blocker, and volume is applied afterward.
        const float y = in[c] - dcIn[c] + dcR * dcOut[c] + 1e-15f;
        dcIn[c] = in[c];
        dcOut[c] = y;
        out[c] = values[Volume] * y;
    }
    left = out[0];
    right = out[1];
}

Block ReferenceEngine::render (int n, const std::vector<MidiMessage>& midiMessages)
{
    Block block { std::vector<float> ((size_t) n), std::vector<float> ((size_t) n) };
    // All MIDI of the block is parsed before any sample runs, so controllers and bends take effect
    // from sample 0 regardless of their position.
    events.clear();
    for (const auto& m : midiMessages)
        midi (m.position, m.bytes);

    // With no active voice and no event inside the block, the output stays zero and the glided
    // values jump to their targets.
    if (activeCount <= 0 && (events.empty() || events[0].position >= n))
    {
        bend = bendTarget;
        cutoff = derived.cutoff;
        resonance = derived.resonance;
        for (int k = 0; k < 3; ++k)
            octave[k] = derived.octave[k];
        return block;
    }

    int p = 0;
    for (size_t i = 0; i <= events.size(); ++i)
    {
        // A sentinel position past any block runs the last stretch up to n. Events at or past n
        // are never applied and are cleared at the end.
        const int position = i < events.size() ? events[i].position : 99999999;
        const int q = std::min (position, n);
        for (; p < q; ++p)
            sample (block.left[(size_t) p], block.right[(size_t) p]);
        if (p >= n || i == events.size())
            break;
        noteEvent (events[i].note, events[i].velocity);
    }

    // The count starts at six and drops for each voice whose envelopes have all reached the floor;
    // those voices are reset and freed.
    activeCount = 6;
    for (int v = 5; v >= 0; --v)
    {
        auto& voice = voices[v];
        if (voice.env[0].level <= 0.001f && voice.env[1].level <= 0.001f && voice.env[2].level <= 0.001f)
        {
            for (auto& e : voice.env)
            {
                e.level = 0.001f;
                e.target = 0.0f;
            }
            voice.note = -1;
            --activeCount;
        }
    }
    events.clear();
    return block;
}
} // namespace tarnavel::test

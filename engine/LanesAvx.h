#pragma once

// Eight float or int32 lanes in one AVX register. Only the sources compiled for AVX include this header; the engine
// calls their code only where the processor has AVX (LaneWidth.h).
//
// Every operation acts on each lane exactly as the SSE2 lanes of Lanes.h do (AVX without FMA: the same IEEE single
// precision operations, the same MXCSR), so each lane computes the same bits. Integer arithmetic, which AVX has in
// 128-bit halves only, runs on the two halves.
#ifndef __AVX__
#error "LanesAvx.h needs a source compiled for AVX"
#endif

#include "Lanes.h"

#include <immintrin.h>

namespace tarnavel::lanes::avx
{
struct Mask
{
    __m256 m;
};
struct Ints
{
    __m256i v;
};
struct Floats
{
    __m256 v;
};

inline Floats broadcast (float x) noexcept { return { _mm256_set1_ps (x) }; }
inline Floats load (const float* p) noexcept { return { _mm256_loadu_ps (p) }; }
inline void store (float* p, Floats x) noexcept { _mm256_storeu_ps (p, x.v); }
inline Floats operator+ (Floats a, Floats b) noexcept { return { _mm256_add_ps (a.v, b.v) }; }
inline Floats operator- (Floats a, Floats b) noexcept { return { _mm256_sub_ps (a.v, b.v) }; }
inline Floats operator* (Floats a, Floats b) noexcept { return { _mm256_mul_ps (a.v, b.v) }; }
inline Floats operator/ (Floats a, Floats b) noexcept { return { _mm256_div_ps (a.v, b.v) }; }
inline Floats magnitude (Floats a) noexcept { return { _mm256_andnot_ps (_mm256_set1_ps (-0.0f), a.v) }; }
// the operands in the order of the SSE2 lanes, so that a NaN is kept the same way
inline Floats raisedTo (Floats x, Floats lo) noexcept { return { _mm256_max_ps (lo.v, x.v) }; }
inline Floats lesser (Floats a, Floats b) noexcept { return { _mm256_min_ps (a.v, b.v) }; }
inline Floats greater (Floats a, Floats b) noexcept { return { _mm256_max_ps (a.v, b.v) }; }

// Ordered comparisons, false for NaN, as the SSE2 ones.
inline Mask operator== (Floats a, Floats b) noexcept { return { _mm256_cmp_ps (a.v, b.v, _CMP_EQ_OQ) }; }
inline Mask operator<(Floats a, Floats b) noexcept { return { _mm256_cmp_ps (a.v, b.v, _CMP_LT_OS) }; }
inline Mask operator> (Floats a, Floats b) noexcept { return { _mm256_cmp_ps (a.v, b.v, _CMP_GT_OS) }; }
inline Mask operator<= (Floats a, Floats b) noexcept { return { _mm256_cmp_ps (a.v, b.v, _CMP_LE_OS) }; }
inline Mask operator>= (Floats a, Floats b) noexcept { return { _mm256_cmp_ps (a.v, b.v, _CMP_GE_OS) }; }
inline Mask operator| (Mask a, Mask b) noexcept { return { _mm256_or_ps (a.m, b.m) }; }
inline Mask operator& (Mask a, Mask b) noexcept { return { _mm256_and_ps (a.m, b.m) }; }
inline int bits (Mask a) noexcept { return _mm256_movemask_ps (a.m); }
inline Mask maskFromBits (int b) noexcept
{
    const auto lane = [b] (int l) { return b >> l & 1 ? -1 : 0; };
    return { _mm256_castsi256_ps (
        _mm256_setr_epi32 (lane (0), lane (1), lane (2), lane (3), lane (4), lane (5), lane (6), lane (7))) };
}
// Whole lanes taken bitwise, as the SSE2 lanes take them.
inline Floats select (Mask m, Floats yes, Floats no) noexcept
{
    return { _mm256_or_ps (_mm256_and_ps (m.m, yes.v), _mm256_andnot_ps (m.m, no.v)) };
}
inline Ints select (Mask m, Ints yes, Ints no) noexcept
{
    const __m256 chosen = select (m, Floats { _mm256_castsi256_ps (yes.v) }, Floats { _mm256_castsi256_ps (no.v) }).v;
    return { _mm256_castps_si256 (chosen) };
}

// Truncation toward zero; out of range and NaN give INT32_MIN.
inline Ints truncated (Floats a) noexcept { return { _mm256_cvttps_epi32 (a.v) }; }
inline Floats toFloats (Ints a) noexcept { return { _mm256_cvtepi32_ps (a.v) }; }
inline Ints broadcastInt (int32_t x) noexcept { return { _mm256_set1_epi32 (x) }; }
inline Floats bitsAsFloats (Ints a) noexcept { return { _mm256_castsi256_ps (a.v) }; }
inline Ints floatsAsBits (Floats a) noexcept { return { _mm256_castps_si256 (a.v) }; }
// The bitwise operations in the float domain, where AVX has them: the same bits.
inline Ints operator& (Ints a, Ints b) noexcept
{
    return floatsAsBits ({ _mm256_and_ps (bitsAsFloats (a).v, bitsAsFloats (b).v) });
}
inline Ints operator| (Ints a, Ints b) noexcept
{
    return floatsAsBits ({ _mm256_or_ps (bitsAsFloats (a).v, bitsAsFloats (b).v) });
}
inline Ints operator^ (Ints a, Ints b) noexcept
{
    return floatsAsBits ({ _mm256_xor_ps (bitsAsFloats (a).v, bitsAsFloats (b).v) });
}

template <class Operation>
Ints halfByHalf (Ints a, Ints b, Operation operation) noexcept
{
    const __m128i lo = operation (_mm256_castsi256_si128 (a.v), _mm256_castsi256_si128 (b.v));
    const __m128i hi = operation (_mm256_extractf128_si256 (a.v, 1), _mm256_extractf128_si256 (b.v, 1));
    return { _mm256_insertf128_si256 (_mm256_castsi128_si256 (lo), hi, 1) };
}
// Each lane modulo 2^32.
inline Ints operator+ (Ints a, Ints b) noexcept
{
    return halfByHalf (a, b, [] (__m128i x, __m128i y) { return _mm_add_epi32 (x, y); });
}
// Low 32 bits of the product, each lane modulo 2^32.
inline Ints multiplyLow (Ints a, Ints b) noexcept
{
    return halfByHalf (a, b, [] (__m128i x, __m128i y) { return _mm_mullo_epi32 (x, y); });
}
inline void store (int32_t* p, Ints x) noexcept { _mm256_storeu_si256 ((__m256i*) p, x.v); }
inline Ints loadInts (const int32_t* p) noexcept { return { _mm256_loadu_si256 ((const __m256i*) p) }; }
} // namespace tarnavel::lanes::avx

namespace tarnavel::lanes
{
template <>
struct Width<avx::Floats>
{
    static constexpr int value = 8;
};
template <>
inline avx::Floats splat<avx::Floats> (float x) noexcept
{
    return avx::broadcast (x);
}
template <>
inline avx::Ints splatInt<avx::Ints> (int32_t x) noexcept
{
    return avx::broadcastInt (x);
}
template <>
inline avx::Floats loadLanes<avx::Floats> (const float* p) noexcept
{
    return avx::load (p);
}
template <>
inline avx::Ints loadIntLanes<avx::Ints> (const int32_t* p) noexcept
{
    return avx::loadInts (p);
}
template <>
inline avx::Mask maskLanes<avx::Mask> (int b) noexcept
{
    return avx::maskFromBits (b);
}
template <>
inline avx::Floats makeLanes<avx::Floats> (float a, float b, float c, float d, float e, float f, float g,
                                           float h) noexcept
{
    return { _mm256_setr_ps (a, b, c, d, e, f, g, h) };
}
template <>
struct Companions<avx::Floats>
{
    using Ints = avx::Ints;
    using Mask = avx::Mask;
};
} // namespace tarnavel::lanes

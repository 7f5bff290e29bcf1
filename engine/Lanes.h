/*
 * Supplies the vector types that lane-generic voice code is written against. Floats, Ints and Mask
 * hold four lanes, built on SSE2 intrinsics where available and on per-lane loops otherwise. Twin
 * pairs two of them into eight lanes, with lanes 0–3 in lo and 4–7 in hi. The Width, splat,
 * loadLanes, makeLanes, loadIntLanes, maskLanes and Companions templates let one template body
 * pick its width and matching int and mask types from the float lane type alone. Relaxed atomic
 * float accessors sit alongside for reading and writing shared tables from that code.
 */
#pragma once

#include <atomic>
#include <cstdint>

#if (defined(__SSE2__) || defined(_M_X64)) && ! defined(TARNAVEL_PORTABLE_LANES)
#include <emmintrin.h>
// Defining TARNAVEL_PORTABLE_LANES forces the loop versions even where SSE2 exists. The _M_X64
// test covers x86-64 builds whose compiler does not define __SSE2__.
#define TARNAVEL_SSE2_LANES 1
#else
#include <bit>
#include <cmath>
#endif

// Four independent float or int32 lanes. Every operation acts on each lane exactly as the scalar operation
// would (IEEE single precision, round to nearest), so a lane computes the same bits as straight scalar code.
namespace tarnavel::lanes
{
#if TARNAVEL_SSE2_LANES
// Each lane of m is all ones (true) or all zeros (false), as the compare intrinsics produce.
// select and bits rely on that: select blends bitwise, and bits reads only the sign bit.
struct Mask
{
    __m128 m;
};
struct Ints
{
    __m128i v;
};
struct Floats
{
    __m128 v;
};

inline Floats broadcast (float x) noexcept { return { _mm_set1_ps (x) }; }
inline Floats make (float a, float b, float c, float d) noexcept { return { _mm_setr_ps (a, b, c, d) }; }
inline Floats load (const float* p) noexcept { return { _mm_loadu_ps (p) }; }
inline void store (float* p, Floats x) noexcept { _mm_storeu_ps (p, x.v); }
inline Floats operator+ (Floats a, Floats b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
inline Floats operator- (Floats a, Floats b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
inline Floats operator* (Floats a, Floats b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
inline Floats operator/ (Floats a, Floats b) noexcept { return { _mm_div_ps (a.v, b.v) }; }
// The andnot with -0.0f clears only the sign bit, so -0 becomes +0, and a NaN stays a NaN with its
// payload.
inline Floats magnitude (Floats a) noexcept { return { _mm_andnot_ps (_mm_set1_ps (-0.0f), a.v) }; }
// `if (x < lo) x = lo`, NaN kept
inline Floats raisedTo (Floats x, Floats lo) noexcept { return { _mm_max_ps (lo.v, x.v) }; }

// Operand order matters here. minps and maxps return their second operand when either input is NaN
// or both are equal, which is what the ternaries in the trailing comments give. raisedTo passes x
// second so a NaN x comes back unchanged.
inline Floats lesser (Floats a, Floats b) noexcept { return { _mm_min_ps (a.v, b.v) }; }  // a < b ? a : b
inline Floats greater (Floats a, Floats b) noexcept { return { _mm_max_ps (a.v, b.v) }; } // a > b ? a : b
inline Mask operator== (Floats a, Floats b) noexcept { return { _mm_cmpeq_ps (a.v, b.v) }; }
inline Mask operator<(Floats a, Floats b) noexcept { return { _mm_cmplt_ps (a.v, b.v) }; }
inline Mask operator> (Floats a, Floats b) noexcept { return { _mm_cmpgt_ps (a.v, b.v) }; }
inline Mask operator<= (Floats a, Floats b) noexcept { return { _mm_cmple_ps (a.v, b.v) }; }
inline Mask operator>= (Floats a, Floats b) noexcept { return { _mm_cmpge_ps (a.v, b.v) }; }
inline Mask operator| (Mask a, Mask b) noexcept { return { _mm_or_ps (a.m, b.m) }; }
inline Mask operator& (Mask a, Mask b) noexcept { return { _mm_and_ps (a.m, b.m) }; }
// movemask packs lane i's sign bit into bit i. For example, a mask true in lanes 0 and 2 gives 1 |
// 4 = 5.
inline int bits (Mask a) noexcept { return _mm_movemask_ps (a.m); }
inline Mask maskFromBits (int b) noexcept
{
    // Lane i is all ones when bit i of b is set. For example, b = 6 gives lanes 1 and 2 true. Bits
    // above 3 are ignored.
    return { _mm_castsi128_ps (_mm_setr_epi32 (b & 1 ? -1 : 0, b & 2 ? -1 : 0, b & 4 ? -1 : 0, b & 8 ? -1 : 0)) };
}
inline Floats select (Mask m, Floats yes, Floats no) noexcept
{
    // This is a bitwise blend: (m & yes) | (~m & no). It picks whole lanes only because every mask
    // lane is all ones or all zeros.
    return { _mm_or_ps (_mm_and_ps (m.m, yes.v), _mm_andnot_ps (m.m, no.v)) };
}
inline Ints select (Mask m, Ints yes, Ints no) noexcept
{
    const __m128i mi = _mm_castps_si128 (m.m);
    return { _mm_or_si128 (_mm_and_si128 (mi, yes.v), _mm_andnot_si128 (mi, no.v)) };
}

// Truncation toward zero; out of range and NaN give INT32_MIN.
inline Ints truncated (Floats a) noexcept { return { _mm_cvttps_epi32 (a.v) }; }
inline Floats toFloats (Ints a) noexcept { return { _mm_cvtepi32_ps (a.v) }; }
inline Ints broadcastInt (int32_t x) noexcept { return { _mm_set1_epi32 (x) }; }
inline Ints operator& (Ints a, Ints b) noexcept { return { _mm_and_si128 (a.v, b.v) }; }
inline Ints operator| (Ints a, Ints b) noexcept { return { _mm_or_si128 (a.v, b.v) }; }
inline Ints operator^ (Ints a, Ints b) noexcept { return { _mm_xor_si128 (a.v, b.v) }; }
inline Ints operator+ (Ints a, Ints b) noexcept { return { _mm_add_epi32 (a.v, b.v) }; }
// Low 32 bits of the product, each lane modulo 2^32.
inline Ints multiplyLow (Ints a, Ints b) noexcept
{
    // SSE2 has no lane-wise 32-bit low multiply. _mm_mul_epu32 multiplies lanes 0 and 2 into two
    // 64-bit products. Shifting each 64-bit half right by 32 moves lanes 1 and 3 into those slots
    // for the second product. Unsigned products keep the same low 32 bits as signed ones.
    const __m128i even = _mm_mul_epu32 (a.v, b.v);
    const __m128i odd = _mm_mul_epu32 (_mm_srli_epi64 (a.v, 32), _mm_srli_epi64 (b.v, 32));
    // Shuffle (0,0,2,0) gathers the low 32 bits of both 64-bit products into the two lowest slots.
    // unpacklo then interleaves even and odd results back into lane order 0, 1, 2, 3.
    return { _mm_unpacklo_epi32 (_mm_shuffle_epi32 (even, _MM_SHUFFLE (0, 0, 2, 0)),
                                 _mm_shuffle_epi32 (odd, _MM_SHUFFLE (0, 0, 2, 0))) };
}
inline Floats bitsAsFloats (Ints a) noexcept { return { _mm_castsi128_ps (a.v) }; }
// Unaligned store and load, so callers' buffers need no 16-byte alignment.
inline void store (int32_t* p, Ints x) noexcept { _mm_storeu_si128 ((__m128i*) p, x.v); }
inline Ints loadInts (const int32_t* p) noexcept { return { _mm_loadu_si128 ((const __m128i*) p) }; }

#else
// Portable lanes for targets without SSE2: the same operations, one lane at a time.
struct Mask
{
    bool m[4];
};
struct Ints
{
    int32_t v[4];
};
struct Floats
{
    float v[4];
};

// Expands to a whole function body: it declares r, fills each lane i from expression, and returns
// it.
#define TARNAVEL_LANEWISE(type, expression)                                                                            \
    type r;                                                                                                            \
    for (int i = 0; i < 4; ++i)                                                                                        \
        r.v[i] = expression;                                                                                           \
    return r;
#define TARNAVEL_MASKWISE(expression)                                                                                  \
    Mask r;                                                                                                            \
    for (int i = 0; i < 4; ++i)                                                                                        \
        r.m[i] = expression;                                                                                           \
    return r;

inline Floats broadcast (float x) noexcept { return { { x, x, x, x } }; }
inline Floats make (float a, float b, float c, float d) noexcept { return { { a, b, c, d } }; }
inline Floats load (const float* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
inline void store (float* p, Floats x) noexcept
{
    for (int i = 0; i < 4; ++i)
        p[i] = x.v[i];
}
inline Floats operator+ (Floats a, Floats b) noexcept { TARNAVEL_LANEWISE (Floats, a.v[i] + b.v[i]) }
inline Floats operator- (Floats a, Floats b) noexcept { TARNAVEL_LANEWISE (Floats, a.v[i] - b.v[i]) }
inline Floats operator* (Floats a, Floats b) noexcept { TARNAVEL_LANEWISE (Floats, a.v[i] * b.v[i]) }
inline Floats operator/ (Floats a, Floats b) noexcept { TARNAVEL_LANEWISE (Floats, a.v[i] / b.v[i]) }
inline Floats magnitude (Floats a) noexcept { TARNAVEL_LANEWISE (Floats, std::fabs (a.v[i])) }
inline Floats raisedTo (Floats x, Floats lo) noexcept
{
    // A NaN x fails the comparison and is kept, matching maxps with x as second operand.
    TARNAVEL_LANEWISE (Floats, x.v[i] < lo.v[i] ? lo.v[i] : x.v[i])
}
inline Floats lesser (Floats a, Floats b) noexcept { TARNAVEL_LANEWISE (Floats, a.v[i] < b.v[i] ? a.v[i] : b.v[i]) }
inline Floats greater (Floats a, Floats b) noexcept { TARNAVEL_LANEWISE (Floats, a.v[i] > b.v[i] ? a.v[i] : b.v[i]) }
inline Mask operator== (Floats a, Floats b) noexcept { TARNAVEL_MASKWISE (a.v[i] == b.v[i]) }
inline Mask operator<(Floats a, Floats b) noexcept { TARNAVEL_MASKWISE (a.v[i] < b.v[i]) }
inline Mask operator> (Floats a, Floats b) noexcept { TARNAVEL_MASKWISE (a.v[i] > b.v[i]) }
inline Mask operator<= (Floats a, Floats b) noexcept { TARNAVEL_MASKWISE (a.v[i] <= b.v[i]) }
inline Mask operator>= (Floats a, Floats b) noexcept { TARNAVEL_MASKWISE (a.v[i] >= b.v[i]) }
inline Mask operator| (Mask a, Mask b) noexcept { TARNAVEL_MASKWISE (a.m[i] || b.m[i]) }
inline Mask operator& (Mask a, Mask b) noexcept { TARNAVEL_MASKWISE (a.m[i] && b.m[i]) }
inline int bits (Mask a) noexcept { return (a.m[0] ? 1 : 0) | (a.m[1] ? 2 : 0) | (a.m[2] ? 4 : 0) | (a.m[3] ? 8 : 0); }
inline Mask maskFromBits (int b) noexcept { TARNAVEL_MASKWISE ((b >> i & 1) != 0) }
inline Floats select (Mask m, Floats yes, Floats no) noexcept
{
    TARNAVEL_LANEWISE (Floats, m.m[i] ? yes.v[i] : no.v[i])
}
inline Ints select (Mask m, Ints yes, Ints no) noexcept { TARNAVEL_LANEWISE (Ints, m.m[i] ? yes.v[i] : no.v[i]) }
inline Ints truncated (Floats a) noexcept
{
    // Converting an out-of-range float to int32_t is undefined in C++, hence the range test.
    // 2147483648.0f is exactly 2^31, and NaN fails both comparisons. Both cases yield INT32_MIN,
    // as cvttps does.
    TARNAVEL_LANEWISE (Ints, a.v[i] >= -2147483648.0f && a.v[i] < 2147483648.0f ? (int32_t) a.v[i] : INT32_MIN)
}
inline Floats toFloats (Ints a) noexcept { TARNAVEL_LANEWISE (Floats, (float) a.v[i]) }
inline Ints broadcastInt (int32_t x) noexcept { return { { x, x, x, x } }; }
inline Ints operator& (Ints a, Ints b) noexcept { TARNAVEL_LANEWISE (Ints, a.v[i] & b.v[i]) }
inline Ints operator| (Ints a, Ints b) noexcept { TARNAVEL_LANEWISE (Ints, a.v[i] | b.v[i]) }
inline Ints operator^ (Ints a, Ints b) noexcept { TARNAVEL_LANEWISE (Ints, a.v[i] ^ b.v[i]) }
inline Ints operator+ (Ints a, Ints b) noexcept
{
    // Adding as uint32_t makes overflow wrap modulo 2^32, as paddd does, instead of being
    // signed-overflow undefined behaviour. For example, INT32_MAX + 1 gives INT32_MIN.
    TARNAVEL_LANEWISE (Ints, (int32_t) ((uint32_t) a.v[i] + (uint32_t) b.v[i]))
}
inline Ints multiplyLow (Ints a, Ints b) noexcept
{
    TARNAVEL_LANEWISE (Ints, (int32_t) ((uint32_t) a.v[i] * (uint32_t) b.v[i]))
}
// Reinterprets each lane's bits as a float without conversion, as _mm_castsi128_ps does.
inline Floats bitsAsFloats (Ints a) noexcept { TARNAVEL_LANEWISE (Floats, std::bit_cast<float> (a.v[i])) }
inline void store (int32_t* p, Ints x) noexcept
{
    for (int i = 0; i < 4; ++i)
        p[i] = x.v[i];
}
inline Ints loadInts (const int32_t* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
#undef TARNAVEL_LANEWISE
#undef TARNAVEL_MASKWISE
#endif

// Relaxed loads and stores of the tables' std::atomic<float> entries, through the compiler's builtins as the library
// itself makes them. Templates of the lane type: a source compiled for AVX then holds no copy of a function that other
// sources hold too, not even in a build that inlines nothing (the linker keeps one copy, which could be the AVX one).
static_assert (sizeof (std::atomic<float>) == sizeof (float) && alignof (std::atomic<float>) == alignof (float));
// The cast treats the atomic's storage as a plain float. That rests on the size and alignment
// equality asserted above.
template <class F>
[[gnu::always_inline]] inline float loadRelaxed (const std::atomic<float>& entry) noexcept
{
    float value;
    __atomic_load (reinterpret_cast<const float*> (&entry), &value, __ATOMIC_RELAXED);
    return value;
}
template <class F>
[[gnu::always_inline]] inline void storeRelaxed (std::atomic<float>& entry, float value) noexcept
{
    __atomic_store (reinterpret_cast<float*> (&entry), &value, __ATOMIC_RELAXED);
}

// Eight lanes as two independent halves: the halves interleave, so their dependency chains overlap.
template <class T>
struct Twin
{
    // lo holds lanes 0–3 and hi lanes 4–7. store, bits, loadLanes and maskLanes all keep this
    // order.
    T lo, hi;
};
using Floats8 = Twin<Floats>;
using Ints8 = Twin<Ints>;
using Mask8 = Twin<Mask>;

// Each Twin operator applies the four-lane operator to lo and to hi separately. The two results
// share no data, so their instructions can overlap.
#define TARNAVEL_TWIN_BINARY(result, op, argument)                                                                     \
    inline Twin<result> operator op (Twin<argument> a, Twin<argument> b) noexcept                                      \
    {                                                                                                                  \
        return { a.lo op b.lo, a.hi op b.hi };                                                                         \
    }
TARNAVEL_TWIN_BINARY (Floats, +, Floats)
TARNAVEL_TWIN_BINARY (Floats, -, Floats)
TARNAVEL_TWIN_BINARY (Floats, *, Floats)
TARNAVEL_TWIN_BINARY (Floats, /, Floats)
TARNAVEL_TWIN_BINARY (Mask, <, Floats)
TARNAVEL_TWIN_BINARY (Mask, >, Floats)
TARNAVEL_TWIN_BINARY (Mask, <=, Floats)
TARNAVEL_TWIN_BINARY (Mask, >=, Floats)
TARNAVEL_TWIN_BINARY (Mask, |, Mask)
TARNAVEL_TWIN_BINARY (Mask, &, Mask)
TARNAVEL_TWIN_BINARY (Ints, &, Ints)
TARNAVEL_TWIN_BINARY (Ints, |, Ints)
TARNAVEL_TWIN_BINARY (Ints, ^, Ints)
TARNAVEL_TWIN_BINARY (Ints, +, Ints)
#undef TARNAVEL_TWIN_BINARY

inline Floats8 magnitude (Floats8 a) noexcept { return { magnitude (a.lo), magnitude (a.hi) }; }
inline Floats8 raisedTo (Floats8 x, Floats8 lo) noexcept { return { raisedTo (x.lo, lo.lo), raisedTo (x.hi, lo.hi) }; }
// hi's bits move up by four. For example, lo true in lanes 0 and 1 (3) and hi true in its lane 3
// (8) give 3 | 8 << 4 = 131.
inline int bits (Mask8 a) noexcept { return bits (a.lo) | bits (a.hi) << 4; }
inline Floats8 select (Mask8 m, Floats8 yes, Floats8 no) noexcept
{
    return { select (m.lo, yes.lo, no.lo), select (m.hi, yes.hi, no.hi) };
}
inline Ints8 select (Mask8 m, Ints8 yes, Ints8 no) noexcept
{
    return { select (m.lo, yes.lo, no.lo), select (m.hi, yes.hi, no.hi) };
}
inline Ints8 truncated (Floats8 a) noexcept { return { truncated (a.lo), truncated (a.hi) }; }
inline Floats8 toFloats (Ints8 a) noexcept { return { toFloats (a.lo), toFloats (a.hi) }; }
inline Ints8 multiplyLow (Ints8 a, Ints8 b) noexcept { return { multiplyLow (a.lo, b.lo), multiplyLow (a.hi, b.hi) }; }
inline Floats8 bitsAsFloats (Ints8 a) noexcept { return { bitsAsFloats (a.lo), bitsAsFloats (a.hi) }; }
// Writes eight floats: lo to p[0..3] and hi to p[4..7].
inline void store (float* p, Floats8 x) noexcept
{
    store (p, x.lo);
    store (p + 4, x.hi);
}
inline void store (int32_t* p, Ints8 x) noexcept
{
    store (p, x.lo);
    store (p + 4, x.hi);
}

// The lane count of a lane type, and construction of one from scalars.
template <class F>
struct Width;
template <>
struct Width<Floats>
{
    // Width<F>::value sizes the per-lane scratch arrays and loops in code templated on F.
    static constexpr int value = 4;
};
template <>
struct Width<Floats8>
{
    static constexpr int value = 8;
};

template <class F>
F splat (float x) noexcept;
// splat fills every lane with x; for Floats8, both halves get the same broadcast.
template <>
inline Floats splat<Floats> (float x) noexcept
{
    return broadcast (x);
}
template <>
inline Floats8 splat<Floats8> (float x) noexcept
{
    return { broadcast (x), broadcast (x) };
}

template <class I>
I splatInt (int32_t x) noexcept;
template <>
inline Ints splatInt<Ints> (int32_t x) noexcept
{
    return broadcastInt (x);
}
template <>
inline Ints8 splatInt<Ints8> (int32_t x) noexcept
{
    return { broadcastInt (x), broadcastInt (x) };
}

template <class F>
F loadLanes (const float* p) noexcept;
template <>
inline Floats loadLanes<Floats> (const float* p) noexcept
{
    return load (p);
}
template <>
inline Floats8 loadLanes<Floats8> (const float* p) noexcept
{
    // Reads p[0..7]: the first four floats into lo, the next four into hi.
    return { load (p), load (p + 4) };
}

// Lanes made of values held in registers (table reads, one per lane).
template <class F>
F makeLanes (float a, float b, float c, float d) noexcept;
template <class F>
F makeLanes (float a, float b, float c, float d, float e, float f, float g, float h) noexcept;
// Only the four-argument form is specialized for Floats and only the eight-argument form for
// Floats8. A caller's argument count must match Width<F>::value.
template <>
inline Floats makeLanes<Floats> (float a, float b, float c, float d) noexcept
{
    return make (a, b, c, d);
}
template <>
inline Floats8 makeLanes<Floats8> (float a, float b, float c, float d, float e, float f, float g, float h) noexcept
{
    return { make (a, b, c, d), make (e, f, g, h) };
}

template <class I>
I loadIntLanes (const int32_t* p) noexcept;
template <>
inline Ints loadIntLanes<Ints> (const int32_t* p) noexcept
{
    return loadInts (p);
}
template <>
inline Ints8 loadIntLanes<Ints8> (const int32_t* p) noexcept
{
    return { loadInts (p), loadInts (p + 4) };
}

template <class M>
M maskLanes (int b) noexcept;
template <>
inline Mask maskLanes<Mask> (int b) noexcept
{
    return maskFromBits (b);
}
template <>
inline Mask8 maskLanes<Mask8> (int b) noexcept
{
    // The low nibble of b goes to lo and the next nibble to hi. For example, b = 0x31 sets lane 0,
    // plus lanes 4 and 5. Bits above 7 are dropped.
    return { maskFromBits (b & 15), maskFromBits (b >> 4 & 15) };
}

// The int and mask types that go with a float lane type.
template <class F>
struct Companions;
// Lets a body templated on the float type name the matching int and mask types, e.g. typename
// Companions<F>::Mask for comparison results.
template <>
struct Companions<Floats>
{
    using Ints = lanes::Ints;
    using Mask = lanes::Mask;
};
template <>
struct Companions<Floats8>
{
    using Ints = Ints8;
    using Mask = Mask8;
};
} // namespace tarnavel::lanes

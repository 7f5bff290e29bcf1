// The picture conversion eight pixels at a time in AVX lanes. This source is compiled for AVX: everything in it that is
// not inlined is its own function or a template instantiated for the AVX lane types (see VoiceRenderAvx.cpp).
#include "PictureConversionAvx.h"

#include "ColourModelLanes.h"
#include "LanesAvx.h"

namespace tarnavel
{
namespace
{
using namespace lanes;

// Four pixels' bytes (blue, green, red order, three bytes a pixel) from `bytes` at `offset`, as int32 lanes:
// `channel` 0 is blue, 1 green, 2 red.
__m128i channelOfFour (__m128i bytes, int offset, int channel) noexcept
{
    const auto at = [=] (int pixel) { return (char) (offset + 3 * pixel + channel); };
    constexpr char none = (char) 0x80; // shuffles in a zero byte
    return _mm_shuffle_epi8 (bytes, _mm_setr_epi8 (at (0), none, none, none, at (1), none, none, none, at (2), none,
                                                   none, none, at (3), none, none, none));
}

avx::Floats fromHalves (__m128i lo, __m128i hi) noexcept
{
    return { _mm256_cvtepi32_ps (_mm256_insertf128_si256 (_mm256_castsi128_si256 (lo), hi, 1)) };
}

// One channel of eight pixels read byte by byte, for any pixel stride; `count` pixels, the rest of the lanes zero.
avx::Floats channelByBytes (const uint8_t* p, int pixelStride, int channel, int count) noexcept
{
    float v[8] {};
    for (int l = 0; l < count; ++l)
        v[l] = p[(ptrdiff_t) l * pixelStride + channel];
    return makeLanes<avx::Floats> (v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

void storeColours (const ColourLanes<avx::Floats>& colour, PictureTables& tables, int i, int count) noexcept
{
    alignas (32) float brightness[8], hue[8], saturation[8];
    store (brightness, colour.brightness);
    store (hue, colour.hue);
    store (saturation, colour.saturation);
    const auto put = [&] (int l)
    {
        storeRelaxed<avx::Floats> (tables.brightness[i + l], brightness[l]);
        storeRelaxed<avx::Floats> (tables.hue[i + l], hue[l]);
        storeRelaxed<avx::Floats> (tables.saturation[i + l], saturation[l]);
    };
    if (count == 8)
    {
        // written out: the compiler leaves a loop of eight as a loop
        put (0), put (1), put (2), put (3), put (4), put (5), put (6), put (7);
        return;
    }
    for (int l = 0; l < count; ++l)
        put (l);
}
} // namespace

void convertLineInEightsAvx (const uint8_t* line, int pixelStride, int x0, int x1, PictureTables& tables,
                             int firstSample) noexcept
{
    int x = x0;
    if (pixelStride == 3)
    {
        // Eight pixels are 24 bytes: two loads of 16 that stay inside them, each channel shuffled into int32 lanes.
        for (; x + 8 <= x1; x += 8)
        {
            const uint8_t* p = line + (ptrdiff_t) x * 3;
            const __m128i first = _mm_loadu_si128 ((const __m128i*) p);
            const __m128i second = _mm_loadu_si128 ((const __m128i*) (p + 8));
            const auto channel = [&] (int c)
            { return fromHalves (channelOfFour (first, 0, c), channelOfFour (second, 4, c)); };
            storeColours (colourModel (channel (2), channel (1), channel (0)), tables, firstSample + x, 8);
        }
    }
    for (; x < x1; x += 8)
    {
        const uint8_t* p = line + (ptrdiff_t) x * pixelStride;
        const int count = x1 - x < 8 ? x1 - x : 8;
        const auto channel = [&] (int c) { return channelByBytes (p, pixelStride, c, count); };
        storeColours (colourModel (channel (2), channel (1), channel (0)), tables, firstSample + x, count);
    }
}
} // namespace tarnavel

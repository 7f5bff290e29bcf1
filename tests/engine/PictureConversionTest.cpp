/*
 * Checks the conversion of a 256 by 256 bitmap into brightness, hue and saturation tables, indexed
 * x + 256 y. Each expected entry is a 0..1 model value mapped to -1..1 by 2x - 1. The local Bitmap
 * writes pixels as blue, green and red bytes on padded lines, and straightforwardHsb gives the
 * float model that every table entry must equal exactly. The tests cover hand-picked colours, all
 * 2^24 colours in 256 passes, pixels of four bytes, and a rectangular region that must leave every
 * other entry untouched.
 */
#include "engine/PictureConversion.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarnavel::test
{
namespace
{
constexpr int pixelStride = 3;
// Each line is 772 bytes: 256 pixels of three bytes plus four spare bytes, so from the second line
// on, pixels sit past where a tightly packed layout would put them.
constexpr int lineStride = 256 * 3 + 4; // a padded line, as bitmaps may have

struct Bitmap
{
    // The bitmap is 256 lines of lineStride bytes, all zero, so unset pixels are black and the
    // padding stays zero.
    std::vector<uint8_t> bytes = std::vector<uint8_t> ((size_t) lineStride * 256, 0);
    void set (int x, int y, uint8_t r, uint8_t g, uint8_t b)
    {
        // Bytes within a pixel run blue, green, red; for example set (1, 2, ...) writes at 2 * 772
        // + 3 = 1547.
        auto* p = &bytes[(size_t) (y * lineStride + x * pixelStride)];
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
};

struct Hsb
{
    float h, s, v;
};

// The colour model as written: floats, red tested first, then green; the hue divided by 6.
Hsb straightforwardHsb (int R, int G, int B)
{
    const float r = (float) R, g = (float) G, b = (float) B;
    const float hi = std::max (r, std::max (g, b)), lo = std::min (r, std::min (g, b));
    // Brightness is the largest component over 255; black returns with hue and saturation 0.
    Hsb c { 0.0f, 0.0f, hi / 255.0f };
    if (hi == 0.0f)
        return c;
    c.s = (hi - lo) / hi;
    // Greys, where all three components are equal, keep hue 0.
    if (c.s == 0.0f)
        return c;
    const float k = 1.0f / (hi - lo);
    const float rr = (hi - r) * k, gg = (hi - g) * k, bb = (hi - b) * k;
    // When red ties for the maximum, the red branch wins. Worked example for pure green (0, 255,
    // 0): rr = 1, gg = 0, bb = 1, so h = 2 + 1 - 1 = 2, and dividing by 6 gives one third.
    float h = r == hi ? bb - gg : (g == hi ? 2.0f + rr - bb : 4.0f + gg - rr);
    h = h / 6.0f;
    if (h < 0.0f)
        h = h + 1.0f;
    c.h = h;
    return c;
}
} // namespace

TEST (PictureConversion, KnownColoursAndSampleOrder)
{
    Bitmap bitmap;
    // Expected values are already mapped by 2x - 1, so -1 stands for a model value of 0. Grey,
    // black and white all have hue and saturation -1, and pure red in the far corner (255, 255)
    // has hue -1 and saturation 1.
    const struct
    {
        int x, y, r, g, b;
        float brightness, hue, saturation;
    } cases[] = {
        { 0, 0, 127, 127, 127, 2.0f * (127.0f / 255.0f) - 1.0f, -1.0f, -1.0f },
        { 255, 0, 0, 0, 0, -1.0f, -1.0f, -1.0f },
        { 0, 1, 255, 255, 255, 1.0f, -1.0f, -1.0f },
        { 255, 255, 255, 0, 0, 1.0f, -1.0f, 1.0f },
        { 1, 0, 0, 255, 0, 1.0f, 2.0f * (2.0f / 6.0f) - 1.0f, 1.0f },
        { 2, 0, 0, 0, 255, 1.0f, 2.0f * (4.0f / 6.0f) - 1.0f, 1.0f },
        { 3, 0, 255, 0, 255, 1.0f, 2.0f * ((-1.0f / 6.0f) + 1.0f) - 1.0f, 1.0f }, // magenta wraps from a negative hue
    };
    for (const auto& c : cases)
        bitmap.set (c.x, c.y, (uint8_t) c.r, (uint8_t) c.g, (uint8_t) c.b);

    auto tables = std::make_unique<PictureTables>();
    convertPixels (bitmap.bytes.data(), lineStride, pixelStride, *tables);
    for (const auto& c : cases)
    {
        // The table index is the column plus 256 times the row, independent of the padded line
        // stride.
        const int i = c.x + 256 * c.y;
        EXPECT_EQ (tables->brightness[i].load(), c.brightness) << i;
        EXPECT_EQ (tables->hue[i].load(), c.hue) << i;
        EXPECT_EQ (tables->saturation[i].load(), c.saturation) << i;
    }
    // Mid grey 127 lands just below zero: 2 * 127 / 255 - 1 = -1 / 255, about -0.0039.
    EXPECT_NEAR (tables->brightness[0].load(), -0.0039, 1e-4);
}

// Every one of the 2^24 colours against the colour model as written, bit for bit.
TEST (PictureConversion, EveryColourMatchesTheStraightforwardModel)
{
    Bitmap bitmap;
    auto tables = std::make_unique<PictureTables>();
    // Each pass fixes red and spreads green over the columns and blue over the rows, so 256 passes
    // of 65536 pixels cover every colour once.
    for (int r = 0; r < 256; ++r)
    {
        for (int i = 0; i < 65536; ++i)
            bitmap.set (i & 255, i >> 8, (uint8_t) r, (uint8_t) (i & 255), (uint8_t) (i >> 8));
        convertPixels (bitmap.bytes.data(), lineStride, pixelStride, *tables);
        for (int i = 0; i < 65536; ++i)
        {
            const auto c = straightforwardHsb (r, i & 255, i >> 8);
            // ASSERT stops at the first mismatch instead of reporting up to millions of failures.
            ASSERT_EQ (tables->brightness[i].load(), 2.0f * c.v - 1.0f) << r << " " << i;
            ASSERT_EQ (tables->hue[i].load(), 2.0f * c.h - 1.0f) << r << " " << i;
            ASSERT_EQ (tables->saturation[i].load(), 2.0f * c.s - 1.0f) << r << " " << i;
        }
    }
}
// Pixels of four bytes (blue, green, red and one more) are read by their first three.
TEST (PictureConversion, FourBytePixelsMatchTheStraightforwardModel)
{
    // Both buffers take the same draws. The four-byte buffer also gets a random fourth byte that
    // must not change the result; three only feeds the model.
    std::vector<uint8_t> three ((size_t) 256 * 256 * 3), four ((size_t) 256 * 256 * 4);
    uint32_t seed = 77;
    for (int i = 0; i < 65536; ++i)
        for (int c = 0; c < 4; ++c)
        {
            // This is a linear congruential step, and only the top byte of each state is used.
            seed = seed * 1664525u + 1013904223u;
            four[(size_t) i * 4 + (size_t) c] = (uint8_t) (seed >> 24);
            if (c < 3)
                three[(size_t) i * 3 + (size_t) c] = (uint8_t) (seed >> 24);
        }
    auto fromFour = std::make_unique<PictureTables>();
    // The line stride is 1024 with no padding, and the pixel stride is 4.
    convertPixels (four.data(), 256 * 4, 4, *fromFour);
    for (int i = 0; i < 65536; ++i)
    {
        const auto* p = &three[(size_t) i * 3];
        // Byte 2 is red and byte 0 is blue, as in Bitmap::set.
        const auto hsb = straightforwardHsb (p[2], p[1], p[0]);
        ASSERT_EQ (fromFour->brightness[i].load(), 2.0f * hsb.v - 1.0f) << i;
        ASSERT_EQ (fromFour->hue[i].load(), 2.0f * hsb.h - 1.0f) << i;
        ASSERT_EQ (fromFour->saturation[i].load(), 2.0f * hsb.s - 1.0f) << i;
    }
}

// A region is converted with the same bits as the whole picture, and nothing outside it is written: the columns
// are widened to groups of four, the rows are exact, and a region reaching off the picture is cut to it.
TEST (PictureConversion, RegionConvertsItsPixelsOnly)
{
    struct Case
    {
        int x0, y0, x1, y1;
        int columnsFrom, columnsTo, rowsFrom, rowsTo; // what is expected to be converted
    };
    // Worked example for the first case: columns 5..14 widen to the multiples of four 4..16, while
    // rows stay 7..9, half-open. The second case is cut at column 0 and row 0, the third at the
    // picture edge 256 after widening 250 to 248, and the last, with x0 equal to x1, converts
    // nothing.
    const Case cases[] {
        { 5, 7, 14, 9, 4, 16, 7, 9 },       { -9, -3, 2, 1, 0, 4, 0, 1 },   { 250, 254, 300, 400, 248, 256, 254, 256 },
        { 0, 0, 256, 256, 0, 256, 0, 256 }, { 40, 40, 40, 60, 0, 0, 0, 0 }, // empty
    };

    Bitmap bitmap;
    // Colours vary along both axes, so a shifted or transposed region would read different values.
    for (int i = 0; i < 65536; ++i)
        bitmap.set (i & 255, i >> 8, (uint8_t) (i * 7), (uint8_t) (i >> 3), (uint8_t) (i * 13 + 5));
    // Every entry starts at this value, so entries outside the region must still read it after the
    // conversion.
    const float stale = 0.125f;

    for (const auto& c : cases)
    {
        auto tables = std::make_unique<PictureTables>();
        for (int i = 0; i < 65536; ++i)
        {
            tables->brightness[i].store (stale);
            tables->hue[i].store (stale);
            tables->saturation[i].store (stale);
        }
        convertPixelRegion (bitmap.bytes.data(), lineStride, pixelStride, *tables, c.x0, c.y0, c.x1, c.y1);

        for (int i = 0; i < 65536; ++i)
        {
            const int x = i & 255, y = i >> 8;
            const bool inside = x >= c.columnsFrom && x < c.columnsTo && y >= c.rowsFrom && y < c.rowsTo;
            const auto p = &bitmap.bytes[(size_t) (y * lineStride + x * pixelStride)];
            // Expected values come from the model applied to the bitmap's own bytes at that pixel.
            const auto hsb = straightforwardHsb (p[2], p[1], p[0]);
            ASSERT_EQ (tables->brightness[i].load(), inside ? 2.0f * hsb.v - 1.0f : stale)
                << c.x0 << " " << x << ", " << y;
            ASSERT_EQ (tables->hue[i].load(), inside ? 2.0f * hsb.h - 1.0f : stale) << c.x0 << " " << x << ", " << y;
            ASSERT_EQ (tables->saturation[i].load(), inside ? 2.0f * hsb.s - 1.0f : stale)
                << c.x0 << " " << x << ", " << y;
        }
    }
}
} // namespace tarnavel::test

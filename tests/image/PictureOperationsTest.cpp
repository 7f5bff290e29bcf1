/*
 * Checks the plug-in's whole-picture operations on 256 by 256 pictures. The geometric operations
 * are each compared pixel by pixel with a mapping to source coordinates. Repeated operations must
 * restore the original bit for bit. The brightness table must move with the pixels. Further tests
 * cover colour inversion, mirroring, doubling, and the blur kernel and its result, and check that
 * picture indices other than 0 and 1 change nothing. Each case builds a fresh plug-in with
 * makePlugin, so nothing carries over between cases except within a single test.
 */
#include "image/GaussianBlurKernel.h"
#include "image/PictureOperations.h"
#include "tests/image/TestPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace testpictures;

namespace
{
// One geometric operation and its inverse mapping: target pixel (x, y) after apply must equal
// source pixel (sourceX, sourceY) before it.
struct Remap
{
    const char* name;
    // Each operation is applied to picture index 1, so the test can also confirm that index 0 is
    // left alone.
    std::function<void (TarnavelPlugin&)> apply;
    std::function<int (int x, int y)> sourceX, sourceY; // T(x, y) = S(sourceX, sourceY)
};

const std::vector<Remap>& remaps()
{
    // The table is built once, on the first call. For example, "swap halves vertically" makes
    // target row 200 read source row (200 + 128) % 256 = 72. "rotate clockwise" makes target (0,
    // 0) read source (0, 255).
    static const std::vector<Remap> table {
        { "flip vertical", [] (auto& p) { p.flipPicture (1, true); }, [] (int x, int) { return x; },
          [] (int, int y) { return 255 - y; } },
        { "flip horizontal", [] (auto& p) { p.flipPicture (1, false); }, [] (int x, int) { return 255 - x; },
          [] (int, int y) { return y; } },
        { "mirror top half", [] (auto& p) { p.mirrorPictureTopHalf (1); }, [] (int x, int) { return x; },
          [] (int, int y) { return y < 128 ? y : 255 - y; } },
        { "mirror left half", [] (auto& p) { p.mirrorPictureLeftHalf (1); },
          [] (int x, int) { return x < 128 ? x : 255 - x; }, [] (int, int y) { return y; } },
        { "swap halves vertically", [] (auto& p) { p.swapPictureHalvesVertically (1); }, [] (int x, int) { return x; },
          [] (int, int y) { return (y + 128) % 256; } },
        { "swap halves horizontally", [] (auto& p) { p.swapPictureHalvesHorizontally (1); },
          [] (int x, int) { return (x + 128) % 256; }, [] (int, int y) { return y; } },
        // Clockwise T(255 - y, x) = S(x, y); counter-clockwise T(y, 255 - x) = S(x, y).
        { "rotate clockwise", [] (auto& p) { p.rotatePicture (1, true); }, [] (int, int y) { return y; },
          [] (int x, int) { return 255 - x; } },
        { "rotate counter-clockwise", [] (auto& p) { p.rotatePicture (1, false); }, [] (int, int y) { return 255 - y; },
          [] (int x, int) { return x; } },
    };
    return table;
}
} // namespace

// SCOPED_TRACE tags failures with the operation's name. A new plug-in per remap keeps one
// operation's result from feeding the next.
TEST (PictureOperations, MovePixelsAsTheirMappingSaysAndConvertThePicture)
{
    for (const auto& remap : remaps())
    {
        SCOPED_TRACE (remap.name);
        auto plugin = makePlugin();
        // Seed 7 gives pseudo-random pixels, so a wrong mapping almost surely shows up as
        // mismatches.
        fillPattern (plugin->getPicture (1), 7);
        const auto before = pixelValues (plugin->getPicture (1));
        // This snapshot of the untouched picture is compared after the operation to catch writes
        // to the wrong index.
        const auto otherBefore = pixelValues (plugin->getPicture (0));

        remap.apply (*plugin);

        const auto after = pixelValues (plugin->getPicture (1));
        // Mismatches are counted rather than asserted per pixel, so one failure reports one number
        // instead of up to 65536 messages. Indices follow pixelValues' x + 256 y order.
        int wrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                wrong += after[(size_t) (x + 256 * y)]
                      != before[(size_t) (remap.sourceX (x, y) + 256 * remap.sourceY (x, y))];
        EXPECT_EQ (wrong, 0);
        EXPECT_EQ (pixelValues (plugin->getPicture (0)), otherBefore);

        // The tables follow the new pixels; picture 1's were never converted and stay 0.
        const auto expected = juce::Colour (after[300]).getBrightness() * 2.0f - 1.0f;
        // Sample 300 is pixel (44, 1). Its table value is the pixel's brightness scaled from 0..1
        // to -1..1; for example, brightness 0.5 gives 0.0.
        EXPECT_NEAR (plugin->getEngine().pictureTables (1).brightness[300].load(), expected, 1e-6f);
        EXPECT_EQ (plugin->getEngine().pictureTables (0).brightness[300].load(), 0.0f);
    }
}

// Each cycle either undoes itself or completes a full turn, so any rounding or resampling loss in
// these operations would fail the exact comparison below.
TEST (PictureOperations, InvolutionsAndFourQuarterTurnsRestoreThePictureExactly)
{
    const std::vector<std::pair<const char*, std::function<void (TarnavelPlugin&)>>> cycles {
        { "flip vertical twice", [] (auto& p)
          {
        p.flipPicture (0, true);
        p.flipPicture (0, true);
         } },
        { "flip horizontal twice", [] (auto& p)
          {
        p.flipPicture (0, false);
        p.flipPicture (0, false);
         } },
        { "vertical half swap twice", [] (auto& p)
          {
        p.swapPictureHalvesVertically (0);
        p.swapPictureHalvesVertically (0);
         } },
        { "horizontal half swap twice", [] (auto& p)
          {
        p.swapPictureHalvesHorizontally (0);
        p.swapPictureHalvesHorizontally (0);
         } },
        { "colour inversion twice", [] (auto& p)
          {
        // Inversion maps each channel c to 255 - c, so applying it twice returns c.
        p.invertPictureColours (0);
        p.invertPictureColours (0);
         } },
        { "four clockwise turns", [] (auto& p)
          {
        // Four quarter turns of a square picture bring every pixel back to its start.
        for (int i = 0; i < 4; ++i)
            p.rotatePicture (0, true);
         } },
        { "clockwise then counter-clockwise", [] (auto& p)
          {
        p.rotatePicture (0, true);
        p.rotatePicture (0, false);
         } },
        };

    for (const auto& [name, cycle] : cycles)
    {
        SCOPED_TRACE (name);
        auto plugin = makePlugin();
        // The operations act on index 0 here, while the remap test used index 1.
        fillPattern (plugin->getPicture (0), 3);
        const auto before = pixelValues (plugin->getPicture (0));
        cycle (*plugin);
        EXPECT_EQ (pixelValues (plugin->getPicture (0)), before);
    }
}

TEST (PictureOperations, WaveFactsOfFlipAndHalfSwap)
{
    auto plugin = makePlugin();
    fillPattern (plugin->getPicture (0), 11);
    // Converting first fills the tables, so wave is the reference taken before any operation.
    plugin->convertPicture (0);
    const auto wave = brightnessTable (*plugin, 0);

    plugin->flipPicture (0, true);
    auto flipped = brightnessTable (*plugin, 0);
    int wrong = 0;
    // A vertical flip reverses the row order and keeps the order within each row. For example,
    // sample i = 257 (column 1, row 1) moves to 1 + 256 * 254 = 65025.
    for (int i = 0; i < 65536; ++i)
        wrong += flipped[(size_t) ((i & 255) + 256 * (255 - (i >> 8)))] != wave[(size_t) i];
    EXPECT_EQ (wrong, 0);

    // Flipping again restores the original picture, so the half swap starts from the same pixels
    // as wave.
    plugin->flipPicture (0, true);
    plugin->swapPictureHalvesVertically (0);
    const auto shifted = brightnessTable (*plugin, 0);
    wrong = 0;
    // Swapping vertical halves moves every row by 128, which rotates the 65536-sample wave by
    // 32768. So shifted[0] must equal wave[32768].
    for (int i = 0; i < 65536; ++i)
        wrong += shifted[(size_t) i] != wave[(size_t) ((i + 32768) % 65536)];
    EXPECT_EQ (wrong, 0);
}

TEST (PictureOperations, ColourInversionAndMirrorOnHalves)
{
    auto plugin = makePlugin();
    auto picture = plugin->getPicture (0);
    // The picture starts white, and rows 0 to 127 are then painted black.
    fillWith (picture, juce::Colours::white);
    {
        juce::Graphics g (picture);
        g.setColour (juce::Colours::black);
        g.fillRect (0, 0, 256, 128);
    }

    // Mirroring the top half copies the black rows into the bottom half, so every pixel becomes 0.
    plugin->mirrorPictureTopHalf (0);
    EXPECT_EQ (pixelValues (picture), std::vector<uint32_t> (65536, 0u));

    // Inverting black gives white. Its brightness of 1 scales to 1 * 2 - 1 = 1.0 in the table, and
    // sample 1234 is just one of the all-equal samples.
    plugin->invertPictureColours (0);
    EXPECT_EQ (pixelValues (picture), std::vector<uint32_t> (65536, 0xffffffu));
    EXPECT_EQ (plugin->getEngine().pictureTables (0).brightness[1234].load(), 1.0f);

    // Per channel, 255 - c turns 0x12 into 0xed, 0x80 into 0x7f and 0xf0 into 0x0f. The fill is
    // uniform, so the pixel (9, 200) could be any pixel.
    fillWith (picture, juce::Colour (0x12, 0x80, 0xf0));
    plugin->invertPictureColours (0);
    EXPECT_EQ (pixelAt (picture, 9, 200), 0xed7f0fu);
}

// Doubling along one axis squeezes the picture into one half and fills the other half with its
// mirror image. The loop runs the same checks for both axes.
TEST (PictureOperations, DoublingSqueezesIntoOneHalfAndMirrorsIntoTheOther)
{
    for (const bool vertical : { true, false })
    {
        SCOPED_TRACE (vertical ? "vertical" : "horizontal");
        auto plugin = makePlugin();
        auto picture = plugin->getPicture (0);
        // A ramp along the doubled axis: grey level = coordinate; the across-axis stays uniform.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
            {
                // Only the red channel is read back later, but grey keeps all channels equal.
                const auto level = (uint8_t) (vertical ? y : x);
                picture.setPixelAt (x, y, juce::Colour (level, level, level));
            }

        vertical ? plugin->doublePictureVertically (0) : plugin->doublePictureHorizontally (0);

        // This lambda reads the red channel in (along, across) coordinates, so one set of checks
        // covers both axes.
        const auto at = [&] (int along, int across)
        { return (int) (vertical ? picture.getPixelAt (across, along) : picture.getPixelAt (along, across)).getRed(); };
        int asymmetric = 0, farFromSqueezed = 0;
        // Only the first half is checked against the squeezed ramp. The symmetry check covers the
        // second half. Across samples columns 0, 51, 102, 153, 204 and 255.
        for (int r = 0; r < 128; ++r)
            for (int across = 0; across < 256; across += 51)
            {
                // The framework's resampling may place the mirrored copy's edge one level apart.
                asymmetric += std::abs (at (r, across) - at (255 - r, across)) > 1;
                // Squeezing the 256-level ramp into 128 pixels doubles its slope, so position r
                // should read about 2r; for example, r = 50 should read 100.
                farFromSqueezed += std::abs (at (r, across) - 2 * r) > 2;
            }
        EXPECT_EQ (asymmetric, 0);
        EXPECT_EQ (farFromSqueezed, 0);
    }
}

TEST (Blur, KernelHasNineNormalisedGaussianWeights)
{
    // The test treats w[0] as the centre tap and w[1..8] as the taps repeated on both sides, which
    // makes 17 taps in all.
    const GaussianBlurKernel kernel (9);
    const auto& w = kernel.weights();
    ASSERT_EQ (w.size(), 9u);

    double total = w[0];
    for (size_t d = 1; d < 9; ++d)
    {
        // Off-centre weights are counted twice because the kernel is symmetric. The ratio exp(-d²
        // / 32) corresponds to a Gaussian with sigma 4.
        total += 2.0 * w[d];
        EXPECT_NEAR (w[d] / w[0], std::exp (-(double) (d * d) / 32.0), 1e-6);
    }
    EXPECT_NEAR (total, 1.0, 1e-6);
}

TEST (Blur, SingleWhitePixelSpreadsOverA17By17SquareOfTruncatedWeights)
{
    auto plugin = makePlugin();
    auto picture = plugin->getPicture (0);
    fillWith (picture, juce::Colours::black);
    // The pixel (100, 60) is more than 8 pixels from every edge, so the 17 by 17 spread never
    // reaches a border.
    picture.setPixelAt (100, 60, juce::Colours::white);

    plugin->blurPicture (0);

    const GaussianBlurKernel kernel (9);
    const auto& w = kernel.weights();
    int wrong = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            // The expected level is trunc(w[dx] * 255) after the first pass, then scaled by w[dy]
            // and truncated by the cast.
            const int dx = std::abs (x - 100), dy = std::abs (y - 60);
            // Each pass sums one non-zero tap and truncates.
            const auto level = dx <= 8 && dy <= 8 ? (uint32_t) (w[(size_t) dy] * std::trunc (w[(size_t) dx] * 255.0f))
                                                  : 0u;
            // Multiplying by 0x010101 copies one level into R, G and B, since the white spot blurs
            // into grey.
            wrong += pixelAt (picture, x, y) != (level * 0x010101u);
        }
    EXPECT_EQ (wrong, 0);
    // The centre pixel must survive both truncations.
    EXPECT_GT (pixelAt (picture, 100, 60), 0u);
    // Table index 100 + 256 * 60 = 15460 is the spot itself. The blur must also refresh the
    // tables.
    EXPECT_NE (plugin->getEngine().pictureTables (0).brightness[100 + 256 * 60].load(), 0.0f);
}

TEST (Blur, UniformPictureStaysUniformUpToTruncationAtEveryEdge)
{
    auto plugin = makePlugin();
    auto picture = plugin->getPicture (1);
    // The channel values include 255, where no overshoot is allowed, and 3, where truncation is
    // large relative to the value.
    fillWith (picture, juce::Colour (200, 3, 255));

    plugin->blurPicture (1);

    const auto values = pixelValues (picture);
    // Every pixel, including those whose 17 taps reach past the edges, must end up equal.
    EXPECT_EQ (values, std::vector<uint32_t> (65536, values[0]));
    const juce::Colour c (values[0]);
    // Each of the two truncating passes loses less than one level, so a channel may drop by at
    // most 2: 200 to 198, 3 to 1, 255 to 253.
    EXPECT_GE (c.getRed(), 198);
    EXPECT_GE (c.getGreen(), 1);
    EXPECT_GE (c.getBlue(), 253);
}

TEST (PictureOperations, IgnorePictureIndicesOtherThanZeroAndOne)
{
    auto plugin = makePlugin();
    fillPattern (plugin->getPicture (1), 5);
    const auto before = pixelValues (plugin->getPicture (1));

    // Indices 2, -1 and 7 are all outside 0..1. None of the calls may change picture index 1.
    plugin->flipPicture (2, true);
    plugin->blurPicture (-1);
    plugin->invertPictureColours (7);

    EXPECT_EQ (pixelValues (plugin->getPicture (1)), before);
}

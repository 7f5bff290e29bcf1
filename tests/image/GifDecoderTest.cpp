#include "image/GifDecoder.h"
#include "tests/image/TestPictures.h"
#include "tests/support/UniqueTempFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace testpictures;

namespace
{
using Bytes = std::vector<uint8_t>;

// Byte by byte: GCC 12 warns falsely about vector::insert into a freshly made small vector.
void append (Bytes& bytes, const Bytes& more)
{
    for (const auto b : more)
        bytes.push_back (b);
}

// LZW codes packed least significant bit first into one data sub-block, then the block terminator.
Bytes packCodes (const std::vector<int>& codes, int width)
{
    Bytes packed;
    uint32_t bits = 0;
    int count = 0;
    for (const int code : codes)
    {
        bits |= (uint32_t) code << count;
        for (count += width; count >= 8; count -= 8, bits >>= 8)
            packed.push_back ((uint8_t) bits);
    }
    if (count > 0)
        packed.push_back ((uint8_t) bits);

    Bytes block { (uint8_t) packed.size() };
    append (block, packed);
    block.push_back (0);
    return block;
}

// Minimum code size 2 (codes of 3 bits): every pixel a literal code, the table cleared before it grows
// to 4-bit codes.
std::vector<int> literalCodes (const std::vector<int>& indices)
{
    std::vector<int> codes;
    for (size_t i = 0; i < indices.size(); ++i)
    {
        if (i % 2 == 0)
            codes.push_back (4);
        codes.push_back (indices[i]);
    }
    codes.push_back (5);
    return codes;
}

const Bytes palette { 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0xff, 0xff, 0xff }; // red, green, blue, white

Bytes gif (int width, int height, const Bytes& imageData, uint8_t imageFlags = 0, const Bytes& extension = {},
           uint8_t minimumCodeSize = 2)
{
    Bytes file { 'G',
                 'I',
                 'F',
                 '8',
                 '9',
                 'a',
                 (uint8_t) width,
                 (uint8_t) (width >> 8),
                 (uint8_t) height,
                 (uint8_t) (height >> 8),
                 0x81,
                 0,
                 0 };
    append (file, palette);
    append (file, extension);
    const Bytes descriptor { ',',
                             0,
                             0,
                             0,
                             0,
                             (uint8_t) width,
                             (uint8_t) (width >> 8),
                             (uint8_t) height,
                             (uint8_t) (height >> 8),
                             imageFlags,
                             minimumCodeSize };
    append (file, descriptor);
    append (file, imageData);
    file.push_back (';');
    return file;
}

// Decoded from an exact-size copy, so that a read past the end is caught by the address sanitizer.
juce::Image decode (const Bytes& file)
{
    const std::unique_ptr<uint8_t[]> exact (new uint8_t[file.size()]);
    std::copy (file.begin(), file.end(), exact.get());
    return tarnavel::decodeGif (exact.get(), file.size()).image;
}

std::vector<uint32_t> argbValues (const juce::Image& image)
{
    std::vector<uint32_t> values;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            values.push_back (image.getPixelAt (x, y).getARGB());
    return values;
}
} // namespace

TEST (GifDecoder, ReadsPixelsInFileOrderWithTheirColoursAndTransparency)
{
    constexpr uint32_t red = 0xffff0000, green = 0xff00ff00, blue = 0xff0000ff, white = 0xffffffff, black = 0xff000000;
    struct Case
    {
        const char* name;
        Bytes file;
        juce::Image::PixelFormat format;
        std::vector<uint32_t> pixels;
    };
    const Case cases[] = {
        // Codes clear, 0, 1, 2, 3, end: the second code adds a table entry and the fourth widens the codes to 4 bits.
        { "compressed 2 x 2", gif (2, 2, { 3, 0x44, 0x34, 0x05, 0 }), juce::Image::RGB, { red, green, blue, white } },
        { "rows from the top",
          gif (3, 2, packCodes (literalCodes ({ 0, 1, 2, 3, 2, 1 }), 3)),
          juce::Image::RGB,
          { red, green, blue, white, blue, green } },
        // Rows in the order 0, 4, 2, 1, 3.
        { "interlaced",
          gif (1, 5, packCodes (literalCodes ({ 0, 1, 2, 3, 0 }), 3), 0x40),
          juce::Image::RGB,
          { red, white, blue, red, green } },
        { "transparent colour",
          gif (2, 1, packCodes (literalCodes ({ 1, 2 }), 3), 0, { '!', 0xf9, 4, 1, 0, 0, 1, 0 }),
          juce::Image::ARGB,
          { 0, blue } },
        // One byte holds the codes clear and 3; the next code finds no more data.
        { "short image data leaves black",
          gif (2, 2, { 1, 0x1c, 0 }),
          juce::Image::RGB,
          { white, black, black, black } },
        // A code beyond the table stops the image; so does a first code that is not a colour.
        { "code beyond the table", gif (2, 1, packCodes ({ 4, 1, 7, 1 }, 3)), juce::Image::RGB, { green, black } },
        { "first code not a colour", gif (2, 1, packCodes ({ 4, 6, 1 }, 3)), juce::Image::RGB, { black, black } },
        // Code sizes the format does not have: the framework's reader fills its table far out of bounds.
        { "code size 20", gif (2, 1, packCodes ({ 1, 2, 3 }, 8), 0, {}, 20), juce::Image::RGB, { black, black } },
        { "code size 0", gif (2, 1, packCodes ({ 1, 2, 3 }, 8), 0, {}, 0), juce::Image::RGB, { black, black } },
    };
    for (const auto& c : cases)
    {
        const auto image = decode (c.file);
        ASSERT_TRUE (image.isValid()) << c.name;
        EXPECT_EQ (image.getFormat(), c.format) << c.name;
        EXPECT_EQ (argbValues (image), c.pixels) << c.name;
    }

    // Indices past the colour table are black: 2 colours, code size 3 with colour 5.
    auto twoColours = gif (2, 1, packCodes ({ 8, 5, 1, 9 }, 4), 0, {}, 3);
    twoColours[10] = 0x80;
    twoColours.erase (twoColours.begin() + 19, twoColours.begin() + 25);
    EXPECT_EQ (argbValues (decode (twoColours)), (std::vector<uint32_t> { black, green }));
}

TEST (GifDecoder, RefusesFilesWithoutAnImageAndNeverReadsPastTheEnd)
{
    const auto valid = gif (2, 2, { 3, 0x44, 0x34, 0x05, 0 });
    for (size_t length = 0; length < valid.size(); ++length)
        decode (Bytes (valid.begin(), valid.begin() + (long) length)); // any image or none, but no read past the end

    EXPECT_FALSE (decode (Bytes (valid.begin(), valid.begin() + 20)).isValid());
    EXPECT_FALSE (decode (gif (0, 2, { 3, 0x44, 0x34, 0x05, 0 })).isValid());
    EXPECT_FALSE (decode (gif (65535, 65535, { 3, 0x44, 0x34, 0x05, 0 })).isValid()); // 2^32 pixels are not allocated
    auto otherVersion = valid;
    otherVersion[4] = '0';
    EXPECT_FALSE (decode (otherVersion).isValid());
}

TEST (GifDecoder, PictureFileIsReadByContentAndStretched)
{
    const auto file = uniqueTempFile ("picture", ".png");
    const auto bytes = gif (2, 2, { 3, 0x44, 0x34, 0x05, 0 });
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    auto plugin = makePlugin();
    plugin->loadPictureFile (0, file);
    file.deleteFile();

    EXPECT_EQ (pixelAt (plugin->getPicture (0), 10, 10), 0xff0000u);
    EXPECT_EQ (pixelAt (plugin->getPicture (0), 245, 245), 0xffffffu);
    EXPECT_EQ (plugin->getProgram().image1, file.getFileName());

    // A code size the framework's reader would fill its table with, far out of bounds.
    const auto bad = gif (2, 1, packCodes ({ 1, 2, 3 }, 8), 0, {}, 20);
    const auto badFile = file.getSiblingFile ("bad-" + file.getFileName()); // another name: not from the cache
    ASSERT_TRUE (badFile.replaceWithData (bad.data(), bad.size()));
    plugin->loadPictureFile (1, badFile);
    badFile.deleteFile();
    EXPECT_EQ (pixelAt (plugin->getPicture (1), 128, 128), 0x000000u);
}

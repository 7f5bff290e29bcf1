/*
 * Decodes the first image of a GIF file into a JUCE image, reading every byte through a
 * bounds-checked reader. decodeGif checks the header and the global colour table, skips extensions
 * while keeping the graphic control's transparent index, and at the first image descriptor refuses
 * oversized pictures, reads any local colour table and passes the LZW data to readPixels.
 * readPixels rebuilds strings from prefix and suffix tables and sends palette colours to
 * PixelWriter, which walks rows in file or interlaced order. Data that ends early or is malformed
 * stops decoding, and pixels not reached stay cleared.
 */
#include "GifDecoder.h"

#include "FileLimits.h"

#include <array>
#include <cstring>
#include <optional>

namespace tarnavel
{
namespace
{
// 12-bit codes at most, 4096 table entries.
constexpr int maximumCodes = 1 << 12;

// Every read is checked against the end of the data.
class ByteReader
{
public:
    ByteReader (const uint8_t* d, size_t s) : data (d), size (s) {}

    std::optional<uint8_t> byte() noexcept
    {
        if (pos >= size)
            return {};
        return data[pos++];
    }

    const uint8_t* take (size_t count) noexcept
    {
        // pos never exceeds size, so size - pos cannot wrap, while pos + count could for a huge
        // count.
        if (size - pos < count)
            return nullptr;
        pos += count;
        return data + pos - count;
    }

    // One data sub-block: its length byte and that many bytes. Null at the end of the data.
    const uint8_t* subBlock (int& length) noexcept
    {
        const auto n = byte();
        if (! n)
            return nullptr;
        length = *n;
        // A sub-block cut short by the end of the data gives null even though its length byte was
        // read.
        return take (*n);
    }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

// Codes of a variable width, least significant bit first, across the image's data sub-blocks.
class CodeReader
{
public:
    explicit CodeReader (ByteReader& r) : reader (r) {}

    int next (int width) noexcept
    {
        // bitCount is below width (at most 12) before each added byte, so the buffer never holds
        // more than 19 bits.
        while (bitCount < width)
        {
            if (remaining == 0 && ! nextSubBlock())
                return -1;
            bits |= (uint32_t) *block++ << bitCount;
            bitCount += 8;
            --remaining;
        }
        const int code = (int) (bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;
        return code;
    }

private:
    ByteReader& reader;
    const uint8_t* block = nullptr;
    int remaining = 0;
    uint32_t bits = 0;
    int bitCount = 0;
    bool ended = false;

    bool nextSubBlock() noexcept
    {
        int length = 0;
        block = ended ? nullptr : reader.subBlock (length);
        // A zero-length sub-block ends the image data; after it no more blocks are read, and every
        // further code is -1.
        ended = block == nullptr || length == 0;
        remaining = ended ? 0 : length;
        return ! ended;
    }
};

using Palette = std::array<juce::PixelARGB, maximumCodes>; // indices beyond the colour table are black

bool readColourTable (ByteReader& reader, int flags, Palette& palette)
{
    if ((flags & 0x80) == 0)
        return true;
    // A field value of 0 gives 2 entries and 7 gives 256, each three bytes of red, green, blue.
    const int count = 2 << (flags & 7);
    const auto* rgb = reader.take ((size_t) count * 3);
    if (rgb == nullptr)
        return false;
    for (int i = 0; i < count; ++i, rgb += 3)
        palette[(size_t) i].setARGB (0xff, rgb[0], rgb[1], rgb[2]);
    return true;
}

// Writes pixels in the file's order: rows from the top, or the four interlaced passes.
class PixelWriter
{
public:
    PixelWriter (juce::Image& image, bool interlaced)
        : pixels (image, juce::Image::BitmapData::readWrite),
          interlace (interlaced)
    {
    }

    // False once every row is written.
    bool write (const juce::PixelARGB& colour) noexcept
    {
        auto* p = pixels.getPixelPointer (x, y);
        if (pixels.pixelFormat == juce::Image::ARGB)
            reinterpret_cast<juce::PixelARGB*> (p)->set (colour);
        else
            reinterpret_cast<juce::PixelRGB*> (p)->set (colour);

        if (++x < pixels.width)
            return true;
        x = 0;
        if (! interlace)
            return ++y < pixels.height;

        static constexpr int passStart[] = { 0, 4, 2, 1 }, passStep[] = { 8, 8, 4, 2 };
        // For height 5, pass 0 writes row 0, then 8 is past the end, so pass 1 starts at row 4,
        // pass 2 at row 2, and pass 3 writes rows 1 and 3; row 5 then ends pass 3 and returns
        // false. A pass whose start lies past the end is skipped.
        for (y += passStep[pass]; y >= pixels.height;)
        {
            if (++pass == 4)
                return false;
            y = passStart[pass];
        }
        return true;
    }

private:
    const juce::Image::BitmapData pixels;
    const bool interlace;
    int x = 0, y = 0, pass = 0;
};

// The LZW-coded pixels of one image. Every code is checked against the table, whose strings always point to
// earlier entries, so each string ends within the table's size.
void readPixels (ByteReader& reader, const Palette& palette, PixelWriter& writer)
{
    const auto minimumWidth = reader.byte();
    // Minimum code widths outside 1..11 end the decode with the image still cleared.
    if (! minimumWidth || *minimumWidth < 1 || *minimumWidth > 11)
        return;

    // For a minimum width of 2, clear is 4, end is 5, the first new code is 6 and codes start 3
    // bits wide.
    const int clearCode = 1 << *minimumWidth, endCode = clearCode + 1;
    std::array<uint16_t, maximumCodes> prefix {}, suffix {};
    std::array<uint16_t, maximumCodes> values {};
    for (int i = 0; i < clearCode; ++i)
        suffix[(size_t) i] = (uint16_t) i;

    CodeReader codes (reader);
    int width = *minimumWidth + 1, nextCode = clearCode + 2, previous = -1;
    for (;;)
    {
        const int code = codes.next (width);
        if (code < 0 || code == endCode)
            return;
        if (code == clearCode)
        {
            width = *minimumWidth + 1;
            nextCode = clearCode + 2;
            previous = -1;
            continue;
        }
        // Refuses a code past the next free one, a first code after a clear that is not a literal,
        // and the not-yet-defined code once the table is full.
        if (code > nextCode || (previous < 0 && code >= clearCode) || (code == nextCode && nextCode == maximumCodes))
            return;

        // The string of the code (or, for the code not yet in the table, the previous string and its first
        // value), gathered backwards.
        int length = 0;
        for (int c = code == nextCode ? previous : code;; c = prefix[(size_t) c])
        {
            values[(size_t) length++] = suffix[(size_t) c];
            if (c < clearCode)
                break;
        }
        const auto first = values[(size_t) length - 1];
        if (code == nextCode)
        {
            // values hold the string last value first, so inserting first at index 0 appends it to
            // the end of the previous string.
            std::memmove (values.data() + 1, values.data(), (size_t) length * sizeof (uint16_t));
            values[0] = first;
            ++length;
        }

        // Written back in reverse, in string order; the decode stops once the writer reports every
        // row done.
        for (int i = length - 1; i >= 0; --i)
            if (! writer.write (palette[values[(size_t) i]]))
                return;

        // Each new entry is the previous string plus the first value of this one. Width 3 grows to
        // 4 when nextCode reaches 8, and never past 12; a full table adds nothing until a clear.
        if (previous >= 0 && nextCode < maximumCodes)
        {
            prefix[(size_t) nextCode] = (uint16_t) previous;
            suffix[(size_t) nextCode] = first;
            if (++nextCode == 1 << width && width < 12)
                ++width;
        }
        previous = code;
    }
}
} // namespace

bool looksLikeGif (const uint8_t* data, size_t size) noexcept
{
    // Only the signature's first three bytes are checked here; decodeGif checks all six.
    return size >= 4 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F';
}

DecodedGif decodeGif (const uint8_t* data, size_t size)
{
    ByteReader reader (data, size);
    const auto* header = reader.take (13);
    // The 13-byte header holds the signature, the logical width and height (little-endian) and the
    // flags byte at offset 10; a zero logical width or height is refused.
    if (header == nullptr || (std::memcmp (header, "GIF87a", 6) != 0 && std::memcmp (header, "GIF89a", 6) != 0)
        || (header[6] | header[7]) == 0 || (header[8] | header[9]) == 0)
        return {};

    Palette palette;
    // Opaque black first, so indices past the colour table decode as black.
    palette.fill (juce::PixelARGB (0xff, 0, 0, 0));
    if (! readColourTable (reader, header[10], palette))
        return {};

    int transparent = -1;
    for (;;)
    {
        const auto introducer = reader.byte();
        // A trailer or the end of the data before any image descriptor gives the empty result.
        if (! introducer || *introducer == ';')
            return {};

        if (*introducer == '!')
        {
            // Extensions: only the graphic control's transparent colour matters here.
            const auto type = reader.byte();
            int length = 0;
            const auto* block = reader.subBlock (length);
            if (! type || block == nullptr)
                return {};
            // A graphic control extension (0xf9) whose flag bit 0 is set names the transparent
            // index in its fourth byte; the index stays in force for the image that follows.
            if (*type == 0xf9 && length >= 4 && (block[0] & 1) != 0)
                transparent = block[3];
            // Skips the extension's remaining sub-blocks up to the zero-length one.
            while (length > 0)
                if (reader.subBlock (length) == nullptr)
                    return {};
            continue;
        }

        // Any other byte is passed over one at a time.
        if (*introducer != ',')
            continue;

        const auto* descriptor = reader.take (9);
        if (descriptor == nullptr)
            return {};
        const int width = descriptor[4] | descriptor[5] << 8, height = descriptor[6] | descriptor[7] << 8;
        // Multiplied in 64 bits, so 65535 x 65535 cannot overflow; a too-large picture returns
        // with its second field true instead of the plain empty result.
        if ((uint64_t) width * (uint64_t) height > maximumPicturePixels)
            return { {}, true };
        if (width == 0 || height == 0 || ! readColourTable (reader, descriptor[8], palette))
            return {};

        const bool hasTransparency = transparent >= 0;
        // Applied after any local table is read, so a local table cannot restore that entry's
        // opacity.
        if (hasTransparency)
            palette[(size_t) transparent].setARGB (0, 0, 0, 0);
        juce::Image image (hasTransparency ? juce::Image::ARGB : juce::Image::RGB, width, height, true);

        // Flag bit 0x40 of the descriptor selects interlaced row order.
        PixelWriter writer (image, (descriptor[8] & 0x40) != 0);
        readPixels (reader, palette, writer);
        return { image };
    }
}
} // namespace tarnavel

#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <cstring>

// Picture files whose headers claim a size their data does not hold, for the loaders' limits: small files that
// would ask a decoder for any amount of memory.
namespace pictureheaders
{
inline void writeBigEndian (uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = (uint8_t) (value >> (24 - 8 * i));
}

inline uint32_t crc32Of (const uint8_t* data, size_t size)
{
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline juce::MemoryBlock encodedBlackSquare (juce::ImageFileFormat&& format)
{
    juce::MemoryOutputStream out;
    format.writeImageToStream (juce::Image (juce::Image::RGB, 16, 16, true), out);
    return out.getMemoryBlock();
}

// A 16 x 16 PNG whose header claims another size: the width and height follow the signature and the header
// chunk's length and type, and the chunk's CRC (over type and data) follows them.
inline juce::MemoryBlock pngClaiming (uint32_t width, uint32_t height)
{
    auto bytes = encodedBlackSquare (juce::PNGImageFormat());
    auto* b = static_cast<uint8_t*> (bytes.getData());
    writeBigEndian (b + 16, width);
    writeBigEndian (b + 20, height);
    writeBigEndian (b + 29, crc32Of (b + 12, 17));
    return bytes;
}

// A 16 x 16 baseline JPEG whose frame header (ff c0, length, precision, height, width) claims another size.
inline juce::MemoryBlock jpegClaiming (int width, int height)
{
    auto bytes = encodedBlackSquare (juce::JPEGImageFormat());
    auto* b = static_cast<uint8_t*> (bytes.getData());
    for (size_t i = 0; i + 9 < bytes.getSize(); ++i)
        if (b[i] == 0xff && b[i + 1] == 0xc0)
        {
            const uint8_t size[] = { (uint8_t) (height >> 8), (uint8_t) height, (uint8_t) (width >> 8),
                                     (uint8_t) width };
            std::memcpy (b + i + 5, size, sizeof (size));
            break;
        }
    return bytes;
}

// A GIF of one image of that size, black and white, whose codes give only its first pixel.
inline juce::MemoryBlock gifOfSize (int width, int height)
{
    const auto w0 = (uint8_t) width, w1 = (uint8_t) (width >> 8), h0 = (uint8_t) height, h1 = (uint8_t) (height >> 8);
    const uint8_t bytes[] { 'G', 'I', 'F', '8', '9', 'a', w0, w1, h0, h1, 0x80, 0, 0, 0,    0,    0, 255, 255,
                            255, ',', 0,   0,   0,   0,   w0, w1, h0, h1, 0,    2, 2, 0x44, 0x01, 0, ';' };
    return { bytes, sizeof (bytes) };
}
} // namespace pictureheaders

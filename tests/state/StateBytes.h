#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds state chunks by hand: kind bytes, pixel parts and the XML block.
namespace statebytes
{
using Bytes = std::vector<uint8_t>;

inline void appendLittleEndian (Bytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back ((uint8_t) (value >> shift));
}

// magic "VC2!", the stored length (the text's own length unless given), the text, two zero bytes.
inline Bytes xmlBlock (const std::string& text, int64_t storedLength = -1, uint32_t magic = 0x21324356)
{
    Bytes bytes;
    appendLittleEndian (bytes, magic);
    appendLittleEndian (bytes, (uint32_t) (storedLength < 0 ? (int64_t) text.size() : storedLength));
    bytes.insert (bytes.end(), text.begin(), text.end());
    bytes.push_back (0);
    bytes.push_back (0);
    return bytes;
}

// A picture part: every pixel the same bytes (blue, green, red[, alpha]).
inline Bytes uniformPart (std::vector<uint8_t> pixel)
{
    Bytes bytes;
    bytes.reserve (65536 * pixel.size());
    for (int i = 0; i < 65536; ++i)
        bytes.insert (bytes.end(), pixel.begin(), pixel.end());
    return bytes;
}

inline Bytes concat (std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const auto& part : parts)
        bytes.insert (bytes.end(), part.begin(), part.end());
    return bytes;
}
} // namespace statebytes

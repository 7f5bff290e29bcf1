#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A state far from the defaults, written in the plug-in's chunk format by the host itself: two pictures
// with colour in every pixel, every parameter moved, and a program name.
namespace checkhost
{
struct CheckState
{
    std::vector<uint8_t> picture1, picture2; // 256 x 256 pixels, blue, green, red, rows from the top
    std::vector<float> values;               // the 49 parameter values
    std::string programName;
};

CheckState makeCheckState();

// The chunk bytes: the two kind bytes (3), the pixels, and the XML block.
std::vector<unsigned char> chunkBytes (const CheckState& state);
} // namespace checkhost

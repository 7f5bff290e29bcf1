#include "CheckState.h"

#include <cmath>
#include <cstdio>

namespace checkhost
{
namespace
{
constexpr int size = 256;

uint8_t clampByte (double value) { return (uint8_t) (value < 0.0 ? 0 : value > 255.0 ? 255 : (int) value); }
} // namespace

CheckState makeCheckState()
{
    CheckState state;
    state.picture1.resize (size * size * 3);
    state.picture2.resize (size * size * 3);

    // Picture 1: a rising wave whose colour turns along the row and whose slope changes down the picture.
    // Picture 2: xorshift noise in all three channels.
    uint32_t noise = 0x9e3779b9u;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const auto i = (size_t) (x + size * y) * 3;
            const auto wave = (double) ((x * (1 + y / 64)) % size);
            state.picture1[i + 0] = clampByte (wave);
            state.picture1[i + 1] = clampByte (255.0 - wave * 0.5 - y * 0.25);
            state.picture1[i + 2] = clampByte ((x + 3 * y) % 256);

            for (auto channel = 0; channel < 3; ++channel)
            {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                state.picture2[i + (size_t) channel] = (uint8_t) (noise >> 24);
            }
        }
    }

    state.values = {
        0.05f, 0.3f,  0.7f,  0.2f,               // oscillator 1 envelope
        0.02f, 0.4f,  0.6f,  0.25f,              // oscillator 2 envelope
        0.1f,  0.5f,  0.5f,  0.3f,               // oscillator 3 envelope
        0.25f,                                   // pitch-bend range: 6 semitones
        0.0f,  0.5f,  0.55f,                     // octaves
        0.3f,  0.6f,  0.0f,                      // osc mix, volume, channel (any)
        0.1f,  0.05f, 1.0f,  1.0f,               // window starts and ends
        1.0f,  1.0f,  1.0f,                      // oscillators follow the notes
        0.2f,                                    // glide
        0.3f,  0.2f,  0.15f, 0.1f,  0.05f, 0.1f, // colour modulations
        0.0f,                                    // image to filter
        0.1f,  0.05f,                            // feedback
        0.6f,  0.4f,                             // cutoff, resonance
        0.34f,                                   // oscillator 3: square
        0.2f,  0.1f,  0.15f, 0.05f, 0.05f, 0.1f, // oscillator 3 modulations
        0.3f,  0.4f,  0.8f,  0.7f,               // mod to osc 3, osc 3 mix, osc 1 level, stereo
    };
    state.programName = "Check <state> & \"more\"";
    return state;
}

std::vector<unsigned char> chunkBytes (const CheckState& state)
{
    std::vector<unsigned char> bytes;
    bytes.reserve (2 + state.picture1.size() + state.picture2.size() + 1024);
    bytes.push_back (3);
    bytes.push_back (3);
    bytes.insert (bytes.end(), state.picture1.begin(), state.picture1.end());
    bytes.insert (bytes.end(), state.picture2.begin(), state.picture2.end());

    std::string xml =
        "<Tarnavel pluginVersion=\"2\" program=\"0\" progname=\"Check &lt;state&gt; &amp; &quot;more&quot;\"";
    for (size_t i = 0; i < state.values.size(); ++i)
    {
        char attribute[64];
        std::snprintf (attribute, sizeof (attribute), " %zu=\"%.9g\"", i, (double) state.values[i]);
        xml += attribute;
    }
    xml += " image1=\"rampup.png\" image2=\"rampup.png\"/>";

    // The framework's binary XML block: "VC2!", the text's length, the text, a zero byte and one more.
    const auto length = (uint32_t) xml.size();
    bytes.insert (bytes.end(), { 'V', 'C', '2', '!' });
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back ((unsigned char) (length >> shift));
    bytes.insert (bytes.end(), xml.begin(), xml.end());
    bytes.push_back (0);
    bytes.push_back (0);
    return bytes;
}
} // namespace checkhost

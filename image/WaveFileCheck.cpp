#include "WaveFileCheck.h"

namespace tarnavel
{
namespace
{
constexpr int fourCharacters (const char (&text)[5])
{
    return (int) ((uint32_t) (uint8_t) text[0] | (uint32_t) (uint8_t) text[1] << 8 | (uint32_t) (uint8_t) text[2] << 16
                  | (uint32_t) (uint8_t) text[3] << 24);
}
} // namespace

bool chunksFitInStream (juce::InputStream& in)
{
    const auto start = in.getPosition();
    const auto total = in.getTotalLength();
    auto fits = true;

    in.setPosition (0);
    const auto kind = in.readInt();
    in.skipNextBytes (4);
    if ((kind == fourCharacters ("RIFF") || kind == fourCharacters ("RF64")) && in.readInt() == fourCharacters ("WAVE"))
    {
        // Chunks follow one another, each an identifier, a 32-bit length and its bytes padded to an even count.
        for (int64_t position = 12; position + 8 <= total;)
        {
            in.setPosition (position);
            const auto identifier = in.readInt();
            const auto length = (int64_t) (uint32_t) in.readInt();
            const auto end = position + 8 + length;

            if (end > total)
            {
                // Sample data may run past the end (a file cut short): the reader reads only what is there.
                fits = identifier == fourCharacters ("data");
                break;
            }
            position = end + (length & 1);
        }
    }

    in.setPosition (start);
    return fits;
}
} // namespace tarnavel

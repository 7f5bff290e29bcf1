#include "WaveFileCheck.h"

namespace tarnavel
{
namespace
{
// A chunk identifier as readInt gives it, the way the framework's reader names chunks.
int chunkName (const char* name) { return (int) juce::ByteOrder::littleEndianInt (name); }
} // namespace

bool chunksFitInStream (juce::InputStream& in)
{
    const auto start = in.getPosition();
    const auto total = in.getTotalLength();
    auto fits = true;

    in.setPosition (0);
    const auto kind = in.readInt();
    in.skipNextBytes (4);
    if ((kind == chunkName ("RIFF") || kind == chunkName ("RF64")) && in.readInt() == chunkName ("WAVE"))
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
                fits = identifier == chunkName ("data");
                break;
            }
            position = end + (length & 1);
        }
    }

    in.setPosition (start);
    return fits;
}
} // namespace tarnavel

// tarnavel-engine-tables FILE: writes the numbers the engine computes once with the platform's maths library
// (note frequencies, the basic wave tables, envelope coefficients and octave factors over their whole range,
// and the picture tables of every 4th level of each colour), so that the Linux and Windows builds can be
// compared bit for bit.

#include "engine/DerivedParameters.h"
#include "engine/WaveTables.h"
#include "engine/PictureConversion.h"

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

namespace
{
struct Dump
{
    std::vector<unsigned char> bytes;

    template <typename Number>
    void add (Number value)
    {
        const auto* first = reinterpret_cast<const unsigned char*> (&value);
        bytes.insert (bytes.end(), first, first + sizeof (value));
    }
};
} // namespace

int main (int argc, char** argv)
{
    using namespace tarnavel;
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: tarnavel-engine-tables FILE\n");
        return 2;
    }

    Dump dump;
    double notes[numNotes];
    buildNoteFrequencies (notes);
    for (const auto note : notes)
        dump.add (note);

    const auto waves = std::make_unique<BasicWaveTables>();
    buildBasicWaveTables (*waves);
    for (const auto* table : { waves->saw, waves->square, waves->triangle, waves->sine })
        for (int i = 0; i < waveTableSize; ++i)
            dump.add (table[i]);

    // Every host value a 16-bit step apart, at three sample rates and with both floor constants.
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const float constant : { 0.1f, 0.01f })
            for (int step = 0; step <= 65536; ++step)
                dump.add (envelopeCoefficient ((float) step / 65536.0f, constant, 1.0 / rate));
    for (int step = 0; step <= 65536; ++step)
        dump.add (octaveMultiplier ((float) step / 65536.0f));

    // Pictures whose pixels run through every 4th level of red, green and blue.
    const auto tables = std::make_unique<PictureTables>();
    std::vector<uint8_t> pixels (256 * 256 * 3);
    for (int picture = 0; picture < 4; ++picture)
    {
        for (int i = 0; i < 256 * 256; ++i)
        {
            const int colour = picture * 65536 + i; // 18 bits: 6 per channel
            pixels[(size_t) i * 3 + 0] = (uint8_t) ((colour & 63) * 4);
            pixels[(size_t) i * 3 + 1] = (uint8_t) (((colour >> 6) & 63) * 4);
            pixels[(size_t) i * 3 + 2] = (uint8_t) (((colour >> 12) & 63) * 4);
        }
        convertPixels (pixels.data(), 256 * 3, 3, *tables);
        for (const auto* table : { tables->brightness, tables->hue, tables->saturation })
            for (int i = 0; i < 256 * 256; ++i)
                dump.add (table[i].load());
    }

    auto* file = std::fopen (argv[1], "wb");
    const auto written = file != nullptr
                      && std::fwrite (dump.bytes.data(), 1, dump.bytes.size(), file) == dump.bytes.size();
    return file != nullptr && std::fclose (file) == 0 && written ? 0 : 1;
}

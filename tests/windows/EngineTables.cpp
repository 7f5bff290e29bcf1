// tarnavel-engine-tables FILE: writes the numbers the engine computes once with the platform's maths library
// (note frequencies, the basic wave tables, envelope coefficients and octave factors over their whole range,
// and the picture tables of every 4th level of each colour), and what the engine renders with six voices, each
// picture table and render in four SSE2 lanes and in eight AVX lanes, so that the Linux and Windows builds can be
// compared bit for bit on both paths. Fails when the two paths differ.

#include "FeatureWorkout.h"
#include "engine/DerivedParameters.h"
#include "engine/PictureConversion.h"
#include "engine/WaveTables.h"

#include <cstdio>
#include <cstring>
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
constexpr tarnavel::LaneWidth bothWidths[] = { tarnavel::LaneWidth::four, tarnavel::LaneWidth::eight };

// Two seconds of chords that keep six voices busy (steals, pedal, bend, all notes off), every feature on.
std::vector<float> renderSixVoices (tarnavel::LaneWidth width)
{
    using namespace tarnavel::test;
    EngineHarness engine;
    engine->useLaneWidth (width);
    fillPictureTables (*engine, 7);
    setEveryFeatureActive (engine);
    std::vector<float> rendered;
    for (int block = 0; block < 172; ++block)
    {
        const auto out = engine.render (512, workoutMidi (block, 512));
        rendered.insert (rendered.end(), out.left.begin(), out.left.end());
        rendered.insert (rendered.end(), out.right.begin(), out.right.end());
    }
    return rendered;
}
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

    // Whether this machine runs the eight lanes: a Linux and a Windows run compare equal only if both do.
    dump.add ((int32_t) eightLanesSupported());
    bool pathsAgree = true;

    // Pictures whose pixels run through every 4th level of red, green and blue.
    const auto tables = std::make_unique<PictureTables>(), fourLaneTables = std::make_unique<PictureTables>();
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
        convertPixels (pixels.data(), 256 * 3, 3, *tables, LaneWidth::eight);
        convertPixels (pixels.data(), 256 * 3, 3, *fourLaneTables, LaneWidth::four);
        for (const auto* table : { tables->brightness, tables->hue, tables->saturation })
            for (int i = 0; i < 256 * 256; ++i)
                dump.add (table[i].load());
        for (int i = 0; i < 256 * 256; ++i)
            pathsAgree = pathsAgree && tables->brightness[i].load() == fourLaneTables->brightness[i].load()
                      && tables->hue[i].load() == fourLaneTables->hue[i].load()
                      && tables->saturation[i].load() == fourLaneTables->saturation[i].load();
    }

    std::vector<float> renders[2];
    for (int w = 0; w < 2; ++w)
    {
        renders[w] = renderSixVoices (bothWidths[w]);
        for (const auto sample : renders[w])
            dump.add (sample);
    }
    pathsAgree = pathsAgree
              && std::memcmp (renders[0].data(), renders[1].data(), renders[0].size() * sizeof (float)) == 0;
    if (! pathsAgree)
        std::fprintf (stderr, "tarnavel-engine-tables: the four and the eight lanes differ\n");

    auto* file = std::fopen (argv[1], "wb");
    const auto written = file != nullptr
                      && std::fwrite (dump.bytes.data(), 1, dump.bytes.size(), file) == dump.bytes.size();
    return file != nullptr && std::fclose (file) == 0 && written && pathsAgree ? 0 : 1;
}

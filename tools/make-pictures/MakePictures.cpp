// Writes the pictures the instrument ships in TVLImages: tarnavel-make-pictures <folder>
// Pixel (x, y) is sample x + 256 * y of a picture's tables, so each row is 256 samples of the wave.

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>

namespace
{
constexpr int size = 256;
constexpr double twoPi = 6.283185307179586;
constexpr int period = 4096; // samples: sixteen rows

// Position of pixel (x, y) within its period of the sample order.
int phaseOf (int x, int y) { return (x + size * y) % period; }

using PixelRule = std::function<juce::Colour (int x, int y)>;

juce::Colour grey (int level) { return juce::Colour ((juce::uint8) level, (juce::uint8) level, (juce::uint8) level); }

// A small fixed pseudo-random sequence, so that every build writes the same noise.
struct XorShift
{
    uint32_t state = 0x2545f491u;
    uint32_t next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

struct Picture
{
    const char* fileName;
    PixelRule rule;
};

bool writePicture (const juce::File& folder, const Picture& picture)
{
    juce::Image image (juce::Image::RGB, size, size, false);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixelAt (x, y, picture.rule (x, y));

    const auto file = folder.getChildFile (picture.fileName);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tarnavel-make-pictures <folder>\n";
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
        return 1;

    XorShift noise;
    const Picture pictures[] = {
        // A saw rising along the sample order, 16 times per picture: with the default octave of oscillator 2
        // (a sixteenth) the picture passes at a sixteenth of the note, so the default program plays at pitch.
        { "rampup.png", [] (int x, int y) { return grey (phaseOf (x, y) * 255 / (period - 1)); } },
        // One ramp over the whole picture, rising row by row: four octaves below the played note.
        { "rowramp.png", [] (int, int y) { return grey (y); } },
        { "sine.png", [] (int x, int y) { return grey ((int) std::lround (127.5 + 127.5 * std::sin (twoPi * phaseOf (x, y) / period))); } },
        // A pulse whose width sweeps from narrow to wide over the sixteen periods.
        { "pulse.png", [] (int x, int y) { return grey (phaseOf (x, y) < 256 + (y / 16) * 224 ? 255 : 0); } },
        // Random colours: noise in the brightness, and in the hue and saturation that modulate.
        { "noise.png", [&noise] (int, int) { const auto v = noise.next(); return juce::Colour ((juce::uint8) v, (juce::uint8) (v >> 8), (juce::uint8) (v >> 16)); } },
        // Hue sweeping along each row, saturation down the picture, brightness a triangle per row.
        { "rainbow.png", [] (int x, int y)
          { return juce::Colour::fromHSV ((float) x / size, (float) y / (size - 1), std::abs (2.0f * (float) x / (size - 1) - 1.0f), 1.0f); } },
    };

    for (const auto& picture : pictures)
    {
        if (! writePicture (folder, picture))
        {
            std::cerr << "cannot write " << folder.getChildFile (picture.fileName).getFullPathName() << '\n';
            return 1;
        }
    }

    return 0;
}

/*
 * Builds a seed corpus for the three fuzz targets: saved states from a real processor plus
 * hand-written XML blocks, WAV files at several bit depths and channel counts, and small PNG, JPEG
 * and GIF pictures. main takes exactly one folder argument, resolves it against the working
 * directory and initialises the framework before any writer runs. Each writer fills its own
 * subfolder, and a file of the same name is replaced.
 */
#include "plugin/TarnavelPlugin.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>

// Writes the seed corpus of the fuzz targets into FOLDER/state, FOLDER/wave and FOLDER/picture.
namespace
{
// Creates the folder if it is missing, so callers need not.
void write (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    folder.createDirectory();
    folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
}

// Lays the block out by hand: the int 0x21324356, the text's byte count as an int, the text
// without a null, then two zero bytes; MemoryOutputStream writes ints little-endian.
juce::MemoryBlock xmlBlock (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeShort (0);
    return out.getMemoryBlock();
}

void writeStates (const juce::File& folder)
{
    // The first seed is the unchanged state of a newly made processor.
    auto plugin = std::make_unique<TarnavelPlugin>();
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    write (folder, "new-instance", state);

    // Painted pictures and changed values; then the same with picture 1 as a kind-4 part.
    juce::Graphics (plugin->getPicture (0))
        .fillCheckerBoard ({ 0, 0, 256, 256 }, 16, 16, juce::Colours::red, juce::Colours::yellow);
    plugin->setParameter (17, 0.25f);
    // The name holds & and <, which must be escaped in markup.
    plugin->changeProgramName (0, "Seed & <name>");
    state.reset();
    plugin->getStateInformation (state);
    write (folder, "painted", state);

    // Two leading bytes, then 65536 four-byte pixel values, then the painted state from its third
    // byte on.
    juce::MemoryOutputStream argb;
    argb.writeByte (4);
    argb.writeByte (3);
    // Every third value, for i = 0, 3, 6 and so on, is 0x80402010; the rest are 0xff00ff00.
    for (int i = 0; i < 65536; ++i)
        argb.writeInt (i % 3 == 0 ? 0x80402010 : (int) 0xff00ff00);
    argb.write (static_cast<const char*> (state.getData()) + 2, state.getSize() - 2);
    write (folder, "argb", argb.getMemoryBlock());

    // "inf" and -1e39, which lies beyond float range, give the loader values it cannot store as
    // ordinary floats.
    write (folder, "xml-only",
           xmlBlock (
               R"(<Tarnavel pluginVersion="2" program="0" progname="X" 0="0.5" 17="inf" 18="-1e39" image1="a.png"/>)"));
    write (folder, "older-form",
           xmlBlock (R"(<MYPLUGINSETTINGS P0.17="0.25" P0.progname="Old" P0.image1="one.png" P0.image2="two.png"/>)"));
    // An XML declaration, a comment, character and entity references and a nested element, under a
    // root name unlike the other blocks.
    write (folder, "declaration",
           xmlBlock ("<?xml version=\"1.0\"?><!-- c --><tarnavel a='&#233;&amp;'><x/></tarnavel>"));
}

void writeWaves (const juce::File& folder)
{
    folder.createDirectory();
    // Eight files: four bit depths, each mono and stereo.
    for (const int bits : { 8, 16, 24, 32 })
        for (const int channels : { 1, 2 })
        {
            juce::AudioBuffer<float> buffer (channels, 300);
            for (int c = 0; c < channels; ++c)
                for (int n = 0; n < buffer.getNumSamples(); ++n)
                    buffer.setSample (c, n, std::sin ((float) n * 0.05f * (float) (c + 1)) * 1.2f);

            const auto file = folder.getChildFile ("wave-" + juce::String (bits) + "-bit-" + juce::String (channels)
                                                   + "ch.wav");
            // A JUCE FileOutputStream appends to an existing file, so any earlier seed is removed
            // first.
            file.deleteFile();
            std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
                file.createOutputStream().release(), 22050.0, (unsigned) channels, bits, {}, 0));
            // If no writer is made for a format, that file is skipped without an error.
            if (writer != nullptr)
                writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        }
}

void writePictures (const juce::File& folder)
{
    // A cleared ARGB image with a checker of blue and transparent squares, so the pictures carry
    // both opaque and transparent pixels.
    juce::Image image (juce::Image::ARGB, 12, 7, true);
    juce::Graphics (image).fillCheckerBoard ({ 0, 0, 12, 7 }, 3, 3, juce::Colours::blue,
                                             juce::Colours::transparentWhite);

    for (auto* format :
         std::initializer_list<juce::ImageFileFormat*> { new juce::PNGImageFormat(), new juce::JPEGImageFormat() })
    {
        // Takes ownership of each format allocated in the list above.
        const std::unique_ptr<juce::ImageFileFormat> owned (format);
        juce::MemoryOutputStream out;
        format->writeImageToStream (image, out);
        write (folder, "small." + format->getFormatName().toLowerCase(), out.getMemoryBlock());
    }

    // The framework reads GIF but does not write it: a 2 x 2 GIF with a four-colour table, made byte by byte.
    const uint8_t gif[] = { 'G', 'I', 'F', '8',  '9', 'a', 2, 0,    2,    0,    0x81, 0,    0, 0xff,
                            0,   0,   0,   0xff, 0,   0,   0, 0xff, 0xff, 0xff, 0xff, ',',  0, 0,
                            0,   0,   2,   0,    2,   0,   0, 2,    3,    0x44, 0x34, 0x05, 0, ';' };
    write (folder, "small.gif", juce::MemoryBlock (gif, sizeof (gif)));
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tarnavel_fuzz_seeds FOLDER\n";
        // A wrong argument count exits with status 2 before the framework is started.
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    writeStates (folder.getChildFile ("state"));
    writeWaves (folder.getChildFile ("wave"));
    writePictures (folder.getChildFile ("picture"));
    return 0;
}

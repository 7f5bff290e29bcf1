#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

// Hand-made wave files for the readers' guards: a format chunk saying what the test needs, the chunks given, then a
// data chunk that claims dataBytes and holds writtenBytes of them (all of them when not given), zero samples.
inline juce::MemoryBlock waveHeaderBytes (uint16_t format, uint16_t channels, uint16_t bits, uint32_t dataBytes,
                                          const juce::MemoryBlock& chunks = {},
                                          std::optional<uint32_t> writtenBytes = {})
{
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    out.writeInt ((int) (36 + chunks.getSize() + dataBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort ((short) format);
    out.writeShort ((short) channels);
    out.writeInt (44100);
    out.writeInt ((int) (44100u * channels * bits / 8));
    out.writeShort ((short) (channels * bits / 8));
    out.writeShort ((short) bits);
    out << chunks;
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
    out.writeRepeatedByte (0, writtenBytes.value_or (dataBytes));
    return out.getMemoryBlock();
}

// A float wave whose metadata chunk after the samples claims 3 GB in a file of a few kilobytes: the framework's
// reader would allocate all of it before finding the file too short (found by fuzzing).
inline juce::MemoryBlock waveClaimingAHugeChunk()
{
    auto bytes = waveHeaderBytes (3, 1, 32, 4000);
    juce::MemoryOutputStream hugeMetadata (bytes, true);
    hugeMetadata.write ("bext", 4);
    hugeMetadata.writeInt ((int) 0xbe000034u);
    hugeMetadata.writeRepeatedByte (0, 64);
    hugeMetadata.flush();
    return bytes;
}

/*
 * Builds standard MIDI file bytes for tests. MidiTrackBytes appends each event as a
 * variable-length delta followed by the bytes given, unchecked, so a test can write running
 * status, meta and sysex events, or deliberately malformed data. midiFileBytes then writes an MThd
 * chunk holding format, track count and division, followed by one MTrk chunk per MidiTrackBytes in
 * order. appendChunk supplies each chunk's four-byte big-endian length.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// Standard MIDI files written byte by byte, so each test shows exactly what the reader gets.
class MidiTrackBytes
{
public:
    // data is appended exactly as given, without checking for a status byte, so running status or
    // a broken event can be written on purpose.
    MidiTrackBytes& event (uint32_t delta, std::initializer_list<uint8_t> data)
    {
        writeVariableLength (delta);
        bytes.insert (bytes.end(), data);
        return *this;
    }

    // Writes the set-tempo meta event with the three low bytes of microsecondsPerQuarter, most
    // significant first. For example, 500000 = 0x07A120 gives 0x07, 0xA1, 0x20.
    MidiTrackBytes& tempo (uint32_t delta, uint32_t microsecondsPerQuarter)
    {
        return event (delta, { 0xff, 0x51, 0x03, (uint8_t) (microsecondsPerQuarter >> 16),
                               (uint8_t) (microsecondsPerQuarter >> 8), (uint8_t) microsecondsPerQuarter });
    }

    // The end-of-track meta event. Events can still be chained after it, which lets a test put
    // bytes past the end of a track.
    MidiTrackBytes& end() { return event (0, { 0xff, 0x2f, 0x00 }); }

    std::vector<uint8_t> bytes;

private:
    // Splits value into 7-bit groups, least significant first, and writes them back most
    // significant first with the top bit set on all but the last. For example, 200 becomes 0x81
    // 0x48. At most four groups are kept, so only the low 28 bits of value are written.
    void writeVariableLength (uint32_t value)
    {
        uint8_t groups[4];
        int count = 0;
        do
        {
            groups[count++] = (uint8_t) (value & 0x7f);
            value >>= 7;
        } while (value != 0 && count < 4);

        while (count > 1)
            bytes.push_back (groups[--count] | 0x80);
        bytes.push_back (groups[0]);
    }
};

// Writes the low numBytes bytes of value, most significant first.
inline void appendBigEndian (std::vector<uint8_t>& out, uint32_t value, int numBytes)
{
    for (int i = numBytes - 1; i >= 0; --i)
        out.push_back ((uint8_t) (value >> (8 * i)));
}

inline void appendChunk (std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body)
{
    // type must point to at least four characters; exactly four are copied, with no terminator.
    out.insert (out.end(), type, type + 4);
    appendBigEndian (out, (uint32_t) body.size(), 4);
    out.insert (out.end(), body.begin(), body.end());
}

// The track count written in the header comes from tracks.size(), so it matches the number of MTrk
// chunks that follow unless a test patches the bytes afterwards.
inline std::vector<uint8_t> midiFileBytes (int format, int division, const std::vector<MidiTrackBytes>& tracks)
{
    std::vector<uint8_t> header;
    appendBigEndian (header, (uint32_t) format, 2);
    appendBigEndian (header, (uint32_t) tracks.size(), 2);
    appendBigEndian (header, (uint32_t) division, 2);

    std::vector<uint8_t> file;
    appendChunk (file, "MThd", header);
    for (const auto& track : tracks)
        appendChunk (file, "MTrk", track.bytes);
    return file;
}

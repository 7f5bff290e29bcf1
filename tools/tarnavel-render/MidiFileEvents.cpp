/*
 * Turns the bytes of a standard MIDI file into channel events with exact sample indices at a given
 * rate. parseFile checks the header and hands each MTrk chunk to readTrack, which decodes delta
 * times, running status, meta and system exclusive events through ByteReader. readTrack keeps each
 * track's channel events with absolute ticks and gathers every tempo change into one shared list.
 * readMidiFileEvents then sorts the tempo changes, builds a TickClock that maps ticks to integer
 * time units, merges the tracks with a stable sort on those units and rounds each event to a
 * sample. Any failure gives an empty event list with a message.
 */
#include "MidiFileEvents.h"

#include <algorithm>
#include <optional>

// The framework's MIDI file reader reorders events of equal time inside a track and converts ticks to
// seconds in rounded steps, so a time exactly halfway between samples can land one sample early; this
// reader keeps file order and computes every sample index exactly in integers.
namespace tarnavel::render
{
namespace
{
using Wide = unsigned __int128;

// In force from tick 0 until the file's first tempo change.
constexpr uint32_t defaultTempo = 500000; // microseconds per quarter note: 120 bpm

// A tempo change from any track: its absolute tick and the new microseconds per quarter note.
struct TempoChange
{
    uint64_t tick;
    uint32_t microsecondsPerQuarter;
};

// A channel event with its absolute tick within its own track; sampleIndex is filled in only after
// merging.
struct TrackEvent
{
    uint64_t tick;
    TimedMidiEvent event;
};

struct ParsedFile
{
    // The raw header word: ticks per quarter note, or a time code when the top bit is set.
    int division = 0;
    std::vector<std::vector<TrackEvent>> tracks;
    std::vector<TempoChange> tempoChanges; // in merged order
    std::string error;
};

// Reads forward through a span of bytes. Reads that run out give nullopt, but take checks nothing,
// so each caller checks remaining() first.
class ByteReader
{
public:
    ByteReader (std::span<const uint8_t> bytes) : data (bytes) {}

    size_t position() const { return offset; }
    size_t remaining() const { return data.size() - offset; }
    bool atEnd() const { return offset >= data.size(); }

    // Leaves the offset unchanged when too few bytes remain; bytes 00 00 01 e0 give 480.
    std::optional<uint32_t> readBigEndian (int numBytes)
    {
        if (remaining() < (size_t) numBytes)
            return std::nullopt;
        uint32_t value = 0;
        for (int i = 0; i < numBytes; ++i)
            value = (value << 8) | data[offset++];
        return value;
    }

    std::optional<uint8_t> peek() const { return atEnd() ? std::nullopt : std::optional<uint8_t> (data[offset]); }
    std::optional<uint8_t> readByte() { return atEnd() ? std::nullopt : std::optional<uint8_t> (data[offset++]); }

    // A variable-length quantity: at most four bytes, seven bits each.
    std::optional<uint32_t> readVariableLength()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
        {
            const auto byte = readByte();
            if (! byte)
                return std::nullopt;
            // Bytes 0x81 0x00 give 1, then 128.
            value = (value << 7) | (*byte & 0x7fu);
            if ((*byte & 0x80u) == 0)
                return value;
        }
        // A fourth byte with its top bit set has no end, so values stop at 0x0fffffff.
        return std::nullopt;
    }

    bool skip (size_t numBytes)
    {
        if (remaining() < numBytes)
            return false;
        offset += numBytes;
        return true;
    }

    std::span<const uint8_t> take (size_t numBytes)
    {
        const auto part = data.subspan (offset, numBytes);
        offset += numBytes;
        return part;
    }

private:
    std::span<const uint8_t> data;
    size_t offset = 0;
};

// Program change (0xc0) and channel pressure (0xd0) carry one data byte; other channel messages
// carry two.
int dataBytesOf (uint8_t status) { return (status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0 ? 1 : 2; }

// Reads one track chunk; tempo changes go to the shared list in track then file order.
std::string readTrack (std::span<const uint8_t> chunk, int trackNumber, ParsedFile& file)
{
    const auto fail = [trackNumber] (const char* what)
    { return "track " + std::to_string (trackNumber) + ": " + what; };

    ByteReader reader (chunk);
    std::vector<TrackEvent> events;
    uint64_t tick = 0;
    uint8_t runningStatus = 0;

    // Reading ends at the end of the chunk or at an end-of-track meta event.
    while (! reader.atEnd())
    {
        const auto delta = reader.readVariableLength();
        if (! delta)
            return fail ("an event time runs past the end of the track");
        tick += *delta;

        if (reader.atEnd())
            return fail ("the track ends after an event time");
        // The byte is only peeked, so that under running status a data byte stays to be read as
        // data.
        auto status = *reader.peek();

        if (status < 0x80)
        {
            // A running status of 0 means there has been no channel status since the track start
            // or since the last meta or system exclusive event.
            if (runningStatus == 0)
                return fail ("a data byte without a status byte");
            status = runningStatus;
        }
        else
        {
            reader.readByte();
        }

        if (status < 0xf0)
        {
            runningStatus = status;
            TrackEvent timed { tick, {} };
            timed.event.bytes[0] = status;
            timed.event.size = 1 + dataBytesOf (status);
            for (int i = 1; i < timed.event.size; ++i)
            {
                const auto byte = reader.readByte();
                // A byte with its top bit set is a status byte, so the message has fewer data
                // bytes than its status needs.
                if (! byte || *byte >= 0x80)
                    return fail ("a channel message is cut short");
                timed.event.bytes[(size_t) i] = *byte;
            }
            events.push_back (timed);
            continue;
        }

        // Meta and system exclusive events cancel running status.
        runningStatus = 0;

        if (status == 0xff)
        {
            const auto type = reader.readByte();
            const auto length = reader.readVariableLength();
            if (! type || ! length || reader.remaining() < *length)
                return fail ("a meta event is cut short");
            const auto body = reader.take (*length);

            // A tempo body is three big-endian bytes of microseconds per quarter note; bodies of
            // other lengths are ignored.
            if (*type == 0x51 && body.size() == 3)
                file.tempoChanges.push_back ({ tick, (uint32_t) body[0] << 16 | (uint32_t) body[1] << 8 | body[2] });
            // End of track: bytes after it in the chunk are ignored.
            if (*type == 0x2f)
                break;
        }
        else if (status == 0xf0 || status == 0xf7)
        {
            const auto length = reader.readVariableLength();
            if (! length || ! reader.skip (*length))
                return fail ("a system exclusive event is cut short");
        }
        else
        {
            // Status bytes 0xf1 to 0xfe other than 0xf7 cannot appear in a track.
            return fail ("a status byte that a MIDI file cannot hold");
        }
    }

    // A track is stored only once it has been read without error.
    file.tracks.push_back (std::move (events));
    return {};
}

ParsedFile failed (std::string error)
{
    ParsedFile file;
    file.error = std::move (error);
    return file;
}

ParsedFile parseFile (std::span<const uint8_t> bytes)
{
    ParsedFile file;
    ByteReader reader (bytes);

    const auto magic = reader.readBigEndian (4);
    const auto headerLength = reader.readBigEndian (4);
    if (! magic || *magic != 0x4d546864 /* MThd */ || ! headerLength)
        return failed ("not a standard MIDI file");
    // Six bytes hold format, track count and division, so the three reads below cannot fail; extra
    // header bytes are skipped.
    if (*headerLength < 6 || reader.remaining() < *headerLength)
        return failed ("the MIDI file header is cut short");

    const auto format = *reader.readBigEndian (2);
    const auto numTracks = *reader.readBigEndian (2);
    const auto division = *reader.readBigEndian (2);
    reader.skip (*headerLength - 6);

    if (format > 1)
        return failed ("MIDI file format " + std::to_string (format) + " is not supported (only 0 and 1)");
    if (format == 0 && numTracks != 1)
        return failed ("a MIDI file of format 0 must hold exactly one track");

    if ((division & 0x8000) != 0)
    {
        // The upper byte is the negated frame rate in two's complement: for division 0xe728,
        // (int8_t) 0xe7 is -25, which gives 25 frames per second with 0x28 = 40 ticks per frame.
        const auto framesPerSecond = -(int) (int8_t) (division >> 8);
        if ((framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30)
            || (division & 0xff) == 0)
            return failed ("the MIDI file's time code division is invalid");
    }
    else if (division == 0)
    {
        return failed ("the MIDI file has zero ticks per quarter note");
    }
    file.division = (int) division;

    int tracksRead = 0;
    // Only MTrk chunks count toward numTracks; anything after the last track is ignored.
    while (tracksRead < (int) numTracks)
    {
        const auto chunkType = reader.readBigEndian (4);
        const auto chunkLength = reader.readBigEndian (4);
        if (! chunkType || ! chunkLength)
            return failed ("the MIDI file ends before track " + std::to_string (tracksRead + 1) + " of "
                           + std::to_string (numTracks));
        if (reader.remaining() < *chunkLength)
            return failed ("track " + std::to_string (tracksRead + 1) + " of the MIDI file is cut short");

        const auto chunk = reader.take (*chunkLength);
        if (*chunkType != 0x4d54726b /* MTrk */)
            continue; // chunks of other kinds are skipped, as the format asks

        ++tracksRead;
        if (auto error = readTrack (chunk, tracksRead, file); ! error.empty())
            return failed ("malformed MIDI file: " + error);
    }

    return file;
}

// Exact time of a tick: seconds = units / unitsPerSecond, with integer units.
class TickClock
{
public:
    TickClock (int division, const std::vector<TempoChange>& changes)
    {
        if ((division & 0x8000) != 0)
        {
            // Time code: ticks per second = frames per second times ticks per frame; 29 means 30000/1001.
            timeCode = true;
            const auto framesPerSecond = -(int) (int8_t) (division >> 8);
            const auto ticksPerFrame = (uint64_t) (division & 0xff);
            unitsPerTick = framesPerSecond == 29 ? 1001 : 1;
            // At 29 frames per second with 40 ticks per frame, unitsPerTick is 1001 and
            // unitsPerSecond is 1200000, so one tick lasts 1001/1200000 s.
            unitsPerSecond = (uint64_t) (framesPerSecond == 29 ? 30000 : framesPerSecond) * ticksPerFrame;
            return;
        }

        // Units are microseconds times the ticks per quarter note; each segment starts at a tempo change.
        unitsPerSecond = (uint64_t) division * 1000000u;
        segments.push_back ({ 0, 0, defaultTempo });
        for (const auto& change : changes)
        {
            const auto& previous = segments.back();
            // Each segment starts at the previous one's units plus its elapsed ticks times its
            // tempo; this needs the changes sorted by tick, and several changes at one tick give
            // zero-length segments.
            segments.push_back ({ change.tick, previous.units + (Wide) (change.tick - previous.tick) * previous.tempo,
                                  change.microsecondsPerQuarter });
        }
    }

    Wide unitsAt (uint64_t tick) const
    {
        if (timeCode)
            return (Wide) tick * unitsPerTick;

        // The tempo in force before a tick is the last change at an earlier tick, in merged order.
        const auto after = std::partition_point (segments.begin(), segments.end(),
                                                 [tick] (const Segment& segment) { return segment.tick < tick; });
        if (after == segments.begin())
            return 0;
        const auto& segment = *(after - 1);
        return segment.units + (Wide) (tick - segment.tick) * segment.tempo;
    }

    // The nearest sample index to units / unitsPerSecond * rate, halves away from zero.
    Wide sampleIndexOf (Wide units, uint32_t sampleRate) const
    {
        // Units 500000 at 44100 Hz with division 480 give (44100000000 + 480000000) / 960000000 =
        // 46, the nearest sample to 45.9375.
        return (2 * units * sampleRate + unitsPerSecond) / (2 * (Wide) unitsPerSecond);
    }

private:
    struct Segment
    {
        uint64_t tick;
        Wide units;
        uint32_t tempo;
    };

    std::vector<Segment> segments;
    bool timeCode = false;
    uint64_t unitsPerTick = 1;
    uint64_t unitsPerSecond = 1;
};
} // namespace

MidiFileEvents readMidiFileEvents (std::span<const uint8_t> bytes, uint32_t sampleRate)
{
    auto file = parseFile (bytes);
    if (! file.error.empty())
        return { {}, file.error };

    // A stable sort keeps changes at the same tick in track then file order, so the last of them
    // is the tempo that stays in force.
    std::stable_sort (file.tempoChanges.begin(), file.tempoChanges.end(),
                      [] (const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    const TickClock clock (file.division, file.tempoChanges);

    struct Placed
    {
        Wide units;
        TimedMidiEvent event;
    };

    // Tracks one after the other, each in file order; a stable sort by time then keeps both tie rules.
    std::vector<Placed> placed;
    for (const auto& track : file.tracks)
        for (const auto& timed : track)
            placed.push_back ({ clock.unitsAt (timed.tick), timed.event });

    std::stable_sort (placed.begin(), placed.end(),
                      [] (const Placed& a, const Placed& b) { return a.units < b.units; });

    MidiFileEvents result;
    result.events.reserve (placed.size());
    for (auto& [units, event] : placed)
    {
        const auto index = clock.sampleIndexOf (units, sampleRate);
        // An index beyond maximumSampleIndex fails the whole file rather than dropping the event.
        if (index > (Wide) maximumSampleIndex)
            return { {}, "the MIDI file's events reach too far in time" };
        event.sampleIndex = (int64_t) index;
        result.events.push_back (event);
    }
    return result;
}
} // namespace tarnavel::render

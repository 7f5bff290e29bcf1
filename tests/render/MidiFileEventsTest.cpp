/*
 * Tests readMidiFileEvents on files built byte by byte. The read helper expects an empty error
 * string and returns the events. expectEvents compares each event's sample index and its first
 * size bytes. The cases cover merging tracks into one time-ordered list, keeping only channel
 * messages with running status expanded, following tempo changes from any track, rounding tick
 * times to sample indices, and the message for each kind of malformed file, for which no events
 * may be returned.
 */
#include "MidiBytes.h"
#include "MidiFileEvents.h"

#include <gtest/gtest.h>

#include <string>

using tarnavel::render::readMidiFileEvents;
using tarnavel::render::TimedMidiEvent;

namespace
{
struct Expected
{
    int64_t sampleIndex;
    std::vector<uint8_t> bytes;
};

// The size check comes first and is an ASSERT, so indexing expected[i] below stays within both
// vectors. Only the first size bytes of each event are compared; any bytes past size are ignored.
void expectEvents (const std::vector<TimedMidiEvent>& events, const std::vector<Expected>& expected)
{
    ASSERT_EQ (events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i)
    {
        SCOPED_TRACE ("event " + std::to_string (i));
        EXPECT_EQ (events[i].sampleIndex, expected[i].sampleIndex);
        EXPECT_EQ (std::vector<uint8_t> (events[i].bytes.begin(), events[i].bytes.begin() + events[i].size),
                   expected[i].bytes);
    }
}

// 44100 is the default rate, at which one quarter note at the default 120 bpm spans 22050 samples.
std::vector<TimedMidiEvent> read (const std::vector<uint8_t>& file, uint32_t sampleRate = 44100)
{
    const auto result = readMidiFileEvents (file, sampleRate);
    EXPECT_EQ (result.error, "");
    return result.events;
}
} // namespace

TEST (MidiFileEvents, MergesTracksInTimeOrderEarlierTrackFirstThenFileOrder)
{
    // 96 ticks per quarter at the default 120 bpm: 48 ticks are a quarter second.
    MidiTrackBytes first;
    // All of the first track's events after the first sit at tick 96, which is 22050 samples, the
    // same time as the second track's note-off.
    first.event (0, { 0x90, 60, 100 })
        .event (96, { 0xb0, 7, 90 })
        .event (0, { 0x80, 60, 0 })
        .event (0, { 0x90, 62, 100 }) // a note of no length: on, then off, as written
        .event (0, { 0x80, 62, 0 })
        .end();
    MidiTrackBytes second;
    second.event (0, { 0x91, 64, 100 }).event (48, { 0xc1, 5 }).event (48, { 0x81, 64, 0 }).end();

    // Tick 48 at division 96 is a quarter second, 11025 samples, and tick 96 is 22050. At the
    // shared times 0 and 22050, every event of the first track comes before the second track's.
    // Within a track, events keep file order, including the zero-length note.
    expectEvents (read (midiFileBytes (1, 96, { first, second })), { { 0, { 0x90, 60, 100 } },
                                                                     { 0, { 0x91, 64, 100 } },
                                                                     { 11025, { 0xc1, 5 } },
                                                                     { 22050, { 0xb0, 7, 90 } },
                                                                     { 22050, { 0x80, 60, 0 } },
                                                                     { 22050, { 0x90, 62, 100 } },
                                                                     { 22050, { 0x80, 62, 0 } },
                                                                     { 22050, { 0x81, 64, 0 } } });
}

TEST (MidiFileEvents, PassesOnlyChannelMessagesWithRunningStatusExpanded)
{
    MidiTrackBytes track;
    // Only the two note-ons, the channel pressure (0xd3) and the pitch bend (0xe0) should come
    // out. The track-name meta event, the 0xf0 sysex and the 0xf7 event are dropped, and the
    // running-status pair 62, 100 comes out as a full 0x90 message.
    track.event (0, { 0xff, 0x03, 4, 'l', 'e', 'a', 'd' })
        .event (0, { 0x90, 60, 100 })
        .event (0, { 62, 100 }) // running status
        .event (0, { 0xf0, 3, 0x7e, 0x01, 0xf7 })
        .event (0, { 0xf7, 2, 0x01, 0x02 })
        .event (0, { 0xd3, 40 })
        .event (0, { 0xe0, 0x00, 0x40 })
        .end()
        .event (0, { 0x90, 70, 100 }); // after the end of the track: not read

    // A chunk of an unknown kind between the header and the track is skipped.
    auto file = midiFileBytes (0, 96, { track });
    std::vector<uint8_t> alien;
    appendChunk (alien, "XFIH", { 1, 2, 3 });
    // Offset 14 is just past the MThd chunk's 8-byte head and 6-byte body, so the unknown chunk
    // lands between the header and the track chunk.
    file.insert (file.begin() + 14, alien.begin(), alien.end());

    expectEvents (
        read (file),
        { { 0, { 0x90, 60, 100 } }, { 0, { 0x90, 62, 100 } }, { 0, { 0xd3, 40 } }, { 0, { 0xe0, 0x00, 0x40 } } });
}

TEST (MidiFileEvents, FollowsTheTempoMapOfEveryTrack)
{
    // The conductor track doubles the tempo at one second and sets two tempos at once at 1.5 s (the last counts).
    MidiTrackBytes conductor;
    // At 96 ticks per quarter, tick 192 is 1 s at 120 bpm. From there, 192 ticks at 250000 µs per
    // quarter take 0.5 s, so tick 384 is 1.5 s, where 1000000 and then 500000 are both set.
    conductor.tempo (192, 250000).tempo (192, 1000000).tempo (0, 500000).end();
    MidiTrackBytes notes;
    notes
        .event (96, { 0x90, 60, 1 }) // 0.5 s at 120 bpm
        .event (96, { 0x90, 61, 1 }) // 1.0 s, on the change itself
        .event (96, { 0x90, 62, 1 }) // 1.25 s at 240 bpm
        .event (96, { 0x90, 63, 1 }) // 1.5 s
        .event (96, { 0x90, 64, 1 }) // 2.0 s: back at 120 bpm
        .end();

    // A rate of 48000 is used here in place of the default.
    const auto events = read (midiFileBytes (1, 96, { conductor, notes }), 48000);
    ASSERT_EQ (events.size(), 5u);
    // Each value is the time in the comments above multiplied by 48000. For example, 1.25 s gives
    // 60000 and 2.0 s gives 96000.
    const int64_t expected[] = { 24000, 48000, 60000, 72000, 96000 };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (events[i].sampleIndex, expected[i]) << "event " << i;
}

TEST (MidiFileEvents, RoundsExactHalvesAwayFromZero)
{
    struct Case
    {
        int division;
        uint32_t tick;
        uint32_t sampleRate;
        int64_t sampleIndex;
    };

    // At division 96 and 120 bpm a tick is 1/192 s. Tick 56 is then 56 × 44100 / 192 = 12862.5,
    // expected as 12863; tick 8 gives 1837.5, expected as 1838. Divisions with the top bit set are
    // time code; the comments on those cases give their frame rate and ticks per frame.
    const Case cases[] = {
        { 96, 56, 44100, 12863 },     // 12862.5 exactly; stepping through rounded seconds gives 12862
        { 96, 8, 44100, 1838 },       // 1837.5
        { 96, 1, 44100, 230 },        // 229.6875
        { 480, 1, 1, 0 },             // 1/960 of a sample
        { 0xe728, 20, 44100, 882 },   // 25 frames of 40 ticks a second: 0.02 s
        { 0xe301, 30, 44100, 44144 }, // 29.97 frames a second, one tick each: 1.001 s = 44144.1
        { 0xe301, 15, 2, 1 },         // 15 * 1001 / 30000 * 2 = 1.001
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("division " + std::to_string (c.division) + ", tick " + std::to_string (c.tick));
        MidiTrackBytes track;
        // The note-on is the file's only channel message, so its index is the only one to check.
        track.event (c.tick, { 0x90, 60, 100 }).end();
        const auto events = read (midiFileBytes (0, c.division, { track }), c.sampleRate);
        ASSERT_EQ (events.size(), 1u);
        EXPECT_EQ (events[0].sampleIndex, c.sampleIndex);
    }
}

TEST (MidiFileEvents, RefusesWhatIsNotAWellFormedFileOfFormatZeroOrOne)
{
    // withTrack copies body straight into the track chunk without going through event(), so no
    // delta is prepended and the test controls every byte.
    const auto withTrack = [] (std::initializer_list<uint8_t> body)
    {
        MidiTrackBytes track;
        track.bytes = body;
        return midiFileBytes (0, 96, { track });
    };
    auto cutHeader = midiFileBytes (0, 96, { MidiTrackBytes().end() });
    // Keeping 12 bytes leaves the 8-byte MThd head and only four of its six body bytes.
    cutHeader.resize (12);
    auto cutTrack = midiFileBytes (0, 96, { MidiTrackBytes().event (0, { 0x90, 60, 100 }).end() });
    // Removing two bytes ends the file inside the end-of-track event, while the chunk's stated
    // length still counts them.
    cutTrack.resize (cutTrack.size() - 2);
    auto missingTrack = midiFileBytes (1, 96, { MidiTrackBytes().end() });
    // Byte 11 is the low byte of the header's track count (after the 8-byte chunk head and the two
    // format bytes), so the header claims two tracks while only one follows.
    missingTrack[11] = 2;

    // Messages are matched as substrings. 0x81 0x80 is a delta whose every byte carries the
    // continuation bit. A status byte met where a data byte is due counts as a cut-short channel
    // message. A meta event claiming 10 bytes holds only one. 0x8f starts a sysex length that
    // never ends. 0xf2 is a status byte that may not appear in a file.
    const std::pair<std::vector<uint8_t>, std::string> cases[] = {
        { {}, "not a standard MIDI file" },
        { { 'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E' }, "not a standard MIDI file" },
        { cutHeader, "header is cut short" },
        { midiFileBytes (2, 96, { MidiTrackBytes().end() }), "format 2 is not supported" },
        { midiFileBytes (0, 96, { MidiTrackBytes().end(), MidiTrackBytes().end() }), "exactly one track" },
        { midiFileBytes (0, 0, { MidiTrackBytes().end() }), "zero ticks per quarter note" },
        { midiFileBytes (0, 0xe028, { MidiTrackBytes().end() }), "time code division is invalid" },
        { missingTrack, "ends before track 2 of 2" },
        { cutTrack, "track 1 of the MIDI file is cut short" },
        { withTrack ({ 0x81, 0x80 }), "event time runs past the end" },
        { withTrack ({ 0x00 }), "ends after an event time" },
        { withTrack ({ 0x00, 60, 100 }), "data byte without a status byte" },
        { withTrack ({ 0x00, 0xf0, 1, 0xf7, 0x00, 60, 100 }),
          "data byte without a status byte" }, // sysex ends running status
        { withTrack ({ 0x00, 0x90, 60 }), "channel message is cut short" },
        { withTrack ({ 0x00, 0x90, 60, 0x90 }), "channel message is cut short" },
        { withTrack ({ 0x00, 0xff, 0x01, 10, 'a' }), "meta event is cut short" },
        { withTrack ({ 0x00, 0xf0, 0x8f }), "system exclusive event is cut short" },
        { withTrack ({ 0x00, 0xf2, 0, 0 }), "status byte that a MIDI file cannot hold" },
    };

    for (const auto& [file, message] : cases)
    {
        SCOPED_TRACE (message);
        const auto result = readMidiFileEvents (file, 44100);
        // Both checks together require every failed read to return an error and no events at all.
        EXPECT_NE (result.error.find (message), std::string::npos) << result.error;
        EXPECT_TRUE (result.events.empty());
    }
}

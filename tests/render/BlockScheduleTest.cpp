/*
 * Tests forEachBlock by recording each callback it makes: the block's start frame, its frame count
 * and, for every event handed to it, that event's offset inside the block together with its second
 * byte. Comparing whole lists of these records with expected lists checks two things at once: how
 * the frames are split into blocks, and which block receives each event.
 */
#include "BlockSchedule.h"

#include <gtest/gtest.h>

using tarnavel::render::forEachBlock;
using tarnavel::render::TimedMidiEvent;

namespace
{
// One recorded callback. The defaulted equality lets EXPECT_EQ compare whole schedules field by
// field.
struct Delivered
{
    int64_t blockStart;
    int numFrames;
    std::vector<std::pair<int, uint8_t>> offsetsAndKeys;

    bool operator== (const Delivered&) const = default;
};

std::vector<Delivered> schedule (int64_t totalFrames, int blockSize, const std::vector<TimedMidiEvent>& events)
{
    std::vector<Delivered> blocks;
    forEachBlock (totalFrames, blockSize, events,
                  [&] (int64_t start, int numFrames, std::span<const TimedMidiEvent> inBlock)
                  {
        Delivered block { start, numFrames, {} };
        // The offset is the event's absolute index minus the block start, so the event at 1023 in
        // the block starting at 512 records 511. bytes[1] is the key that noteAt wrote, which
        // tells the events apart.
        for (const auto& event : inBlock)
            block.offsetsAndKeys.push_back ({ (int) (event.sampleIndex - start), event.bytes[1] });
        blocks.push_back (block);
    });
    return blocks;
}

// A three-byte note-on with velocity 100 at the given sample index.
TimedMidiEvent noteAt (int64_t index, uint8_t key) { return { index, { 0x90, key, 100 }, 3 }; }
} // namespace

TEST (BlockSchedule, DeliversEachEventToTheBlockHoldingItsIndexInOrder)
{
    const std::vector<TimedMidiEvent> events { noteAt (0, 1),    noteAt (511, 2),  noteAt (511, 3), noteAt (512, 4),
                                               noteAt (1023, 5), noteAt (1299, 6), noteAt (1300, 7) };

    // Blocks of 512 over 1300 frames start at 0, 512 and 1024. Event 6 at 1299 therefore lands at
    // offset 1299 - 1024 = 275 of the last block.
    const std::vector<Delivered> expected {
        { 0, 512, { { 0, 1 }, { 511, 2 }, { 511, 3 } } },
        { 512, 512, { { 0, 4 }, { 511, 5 } } },
        { 1024, 276, { { 275, 6 } } }, // the last block is shorter; an event at the end itself is in no block
    };
    EXPECT_EQ (schedule (1300, 512, events), expected);
}

TEST (BlockSchedule, CoversEveryFrameOnceWhateverTheBlockSize)
{
    // Each case gives the expected block count and the size of the last block. For example, 1025
    // frames in blocks of 512 give 512, 512 and then a single frame.
    const struct
    {
        int64_t totalFrames;
        int blockSize;
        size_t numBlocks;
        int lastBlockFrames;
    } cases[] = { { 1, 512, 1, 1 }, { 100, 512, 1, 100 }, { 1024, 512, 2, 512 }, { 1025, 512, 3, 1 }, { 7, 1, 7, 1 } };

    for (const auto& c : cases)
    {
        // With no events, only the frame layout is under test.
        const auto blocks = schedule (c.totalFrames, c.blockSize, {});
        ASSERT_EQ (blocks.size(), c.numBlocks) << c.totalFrames << " frames in blocks of " << c.blockSize;
        EXPECT_EQ (blocks.back().numFrames, c.lastBlockFrames);
        // The last block ending exactly at totalFrames shows that no frame past the end is
        // delivered.
        EXPECT_EQ (blocks.back().blockStart + blocks.back().numFrames, c.totalFrames);
    }
}

// Hosts that drive the module outside the plain resume, process, suspend order: processing while suspended or
// before the first resume, blocks of odd sizes, output channels missing or shared, a resume at a new rate.

#include "ScriptedHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace vsthost;

namespace
{
constexpr float untouched = 0.75f; // what the host's buffers hold before a call
constexpr int announcedBlock = 64;
constexpr int renderFrames = 64 * 64;

class VstHostSequence : public ::testing::Test
{
protected:
    void SetUp() override { resetScript(); }
};

struct Stereo
{
    std::vector<float> left, right;
};

// One processReplacing call on fresh buffers; either output pointer may be replaced, by index, before the call.
Stereo processOnce (const Instance& effect, int frames, int rightIs = 1)
{
    Stereo out { std::vector<float> ((size_t) frames, untouched), std::vector<float> ((size_t) frames, untouched) };
    float* outputs[] = { out.left.data(), rightIs == 0 ? out.left.data() : rightIs < 0 ? nullptr : out.right.data() };
    effect->processReplacing (effect.get(), nullptr, outputs, frames);
    return out;
}

// Plays middle C from the first frame on, in blocks of the given sizes, and joins the blocks.
Stereo playNote (const Instance& effect, const std::vector<int>& blocks, int rightIs = 1)
{
    effect.sendMidi (0x90, 60, 100);
    Stereo joined;
    for (const int frames : blocks)
    {
        const auto block = processOnce (effect, frames, rightIs);
        joined.left.insert (joined.left.end(), block.left.begin(), block.left.end());
        joined.right.insert (joined.right.end(), block.right.begin(), block.right.end());
    }
    return joined;
}

bool allZero (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float s) { return s == 0.0f; });
}

float peak (const std::vector<float>& samples)
{
    float result = 0.0f;
    for (const auto s : samples)
        result = std::max (result, std::abs (s));
    return result;
}
} // namespace

TEST_F (VstHostSequence, SilenceWheneverTheProcessorIsNotPrepared)
{
    const Instance effect;

    const auto beforeTheFirstResume = processOnce (effect, 256);
    EXPECT_TRUE (allZero (beforeTheFirstResume.left) && allZero (beforeTheFirstResume.right));

    // Blocks played, then suspended: the framework has let go of its channel buffers by now.
    effect.resume (44100.0f, 256);
    EXPECT_GT (peak (playNote (effect, { 256, 256 }).left), 1.0e-4f);
    effect.dispatch (Vst2::effMainsChanged, 0, 0);
    effect.sendMidi (0x90, 64, 100);
    for (const int rightIs : { 1, 0, -1 })
    {
        const auto suspended = processOnce (effect, 256, rightIs);
        EXPECT_TRUE (allZero (suspended.left)) << rightIs;
        if (rightIs == 1)
        {
            EXPECT_TRUE (allZero (suspended.right));
        }
    }

    // Resumed again, it plays; nothing sent while it was suspended is left over.
    effect.resume (44100.0f, 256);
    const auto silentStart = processOnce (effect, 256);
    EXPECT_TRUE (allZero (silentStart.left)) << "an event sent while suspended played";
    EXPECT_GT (peak (playNote (effect, { 256, 256 }).left), 1.0e-4f);

    // Double precision is not offered; a host that asks anyway gets silence.
    std::vector<double> left (128, untouched), right (128, untouched);
    double* outputs[] = { left.data(), right.data() };
    effect->processDoubleReplacing (effect.get(), nullptr, outputs, 128);
    EXPECT_TRUE (std::all_of (left.begin(), left.end(), [] (double s) { return s == 0.0; }));
}

TEST_F (VstHostSequence, OddBlocksAndOutputsPlayWhatTheAnnouncedBlocksPlay)
{
    const auto reference = [&]
    {
        const Instance effect;
        effect.resume (44100.0f, announcedBlock);
        return playNote (effect, std::vector<int> (renderFrames / announcedBlock, announcedBlock));
    }();
    ASSERT_GT (peak (reference.left), 1.0e-4f);

    std::vector<int> uneven { 1, 63, 65, 1000, 0, 7 };
    uneven.push_back (renderFrames - std::accumulate (uneven.begin(), uneven.end(), 0));
    std::vector<int> withEmptyBlocks { 0 };
    for (int i = 0; i < renderFrames / announcedBlock; ++i)
        withEmptyBlocks.insert (withEmptyBlocks.end(), { announcedBlock, 0 });

    const struct
    {
        const char* name;
        std::vector<int> blocks;
        int rightIs; // 1 its own buffer, 0 the left buffer again, -1 none
    } cases[] = {
        { "one block far longer than announced", { renderFrames }, 1 },
        { "uneven blocks", uneven, 1 },
        { "blocks of no frames, the first before the note's block", withEmptyBlocks, 1 },
        { "the left buffer given for the right channel too",
          std::vector<int> (renderFrames / announcedBlock, announcedBlock), 0 },
        { "no right buffer", std::vector<int> (renderFrames / announcedBlock, announcedBlock), -1 },
        { "no right buffer, one long block", { renderFrames }, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const Instance effect;
        effect.resume (44100.0f, announcedBlock);
        const auto played = playNote (effect, c.blocks, c.rightIs);

        // A shared buffer ends up holding the last channel written into it, the right one.
        EXPECT_EQ (played.left, c.rightIs == 0 ? reference.right : reference.left);
        if (c.rightIs == 1)
        {
            EXPECT_EQ (played.right, reference.right);
        }
    }
}

TEST_F (VstHostSequence, LongBlocksWithASharedBufferArePlayedInPieces)
{
    // Longer than the channels the processor keeps for hosts that share a buffer (8192 frames).
    constexpr int frames = 20000;
    const auto reference = [&]
    {
        const Instance effect;
        effect.resume (44100.0f, announcedBlock);
        return playNote (effect, { frames });
    }();

    const Instance effect;
    effect.resume (44100.0f, announcedBlock);
    EXPECT_EQ (playNote (effect, { frames }, -1).left, reference.left);
}

TEST_F (VstHostSequence, EnvelopesKeepTheirTimesAtANewRate)
{
    constexpr float attack = 0.5f; // a time constant of exp (7.5 * 0.5 - 5.5) s, about 174 ms
    const auto setAttacks = [] (const Instance& effect)
    {
        for (const int index : { 0, 4, 8 })
            effect->setParameter (effect.get(), index, attack);
    };

    // Seconds from the note-on until the peak of a 1 ms window first reaches 90 % of the largest one.
    const auto riseTime = [] (const Instance& effect, float rate)
    {
        const int window = (int) std::lround (rate / 1000.0f);
        const auto played = playNote (effect, std::vector<int> (500, window)); // half a second
        std::vector<float> peaks;
        for (size_t start = 0; start < played.left.size(); start += (size_t) window)
            peaks.push_back (
                peak ({ played.left.begin() + (long) start, played.left.begin() + (long) start + window }));
        const float loudest = *std::max_element (peaks.begin(), peaks.end());
        const auto first = std::find_if (peaks.begin(), peaks.end(), [&] (float p) { return p >= 0.9f * loudest; });
        return (double) (first - peaks.begin()) / 1000.0;
    };

    const Instance atFirstRate;
    atFirstRate.resume (44100.0f, 512);
    setAttacks (atFirstRate);
    const auto expected = riseTime (atFirstRate, 44100.0f);
    ASSERT_GT (expected, 0.05) << "the attack is too short to compare";

    for (const bool sentAgain : { true, false })
    {
        SCOPED_TRACE (sentAgain ? "the host sends its values again after the resume" : "the host sends nothing more");
        const Instance effect;
        effect.resume (44100.0f, 512);
        setAttacks (effect);
        effect.dispatch (Vst2::effMainsChanged, 0, 0);
        effect.resume (96000.0f, 512);
        if (sentAgain)
            setAttacks (effect);

        EXPECT_NEAR (riseTime (effect, 96000.0f), expected, 0.003);
    }
}

// Audio through processReplacing and the chunk round trip between two instances.

#include "ScriptedHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace vsthost;

namespace
{
constexpr int blockSize = 512;
constexpr int blocks = 16;

class VstAudioAndState : public ::testing::Test
{
protected:
    void SetUp() override { resetScript(); }
};

// Plays middle C from the first sample on and renders a few blocks of both channels, left then right.
std::vector<float> renderNote (const Instance& effect)
{
    effect.resume (44100.0f, blockSize);
    effect.sendMidi (0x90, 60, 100);

    std::vector<float> rendered;
    const auto poison = std::numeric_limits<float>::quiet_NaN();
    for (int block = 0; block < blocks; ++block)
    {
        std::vector<float> left (blockSize, poison), right (blockSize, poison);
        effect.render (left, right);
        rendered.insert (rendered.end(), left.begin(), left.end());
        rendered.insert (rendered.end(), right.begin(), right.end());
    }

    effect.dispatch (Vst2::effMainsChanged, 0, 0);
    return rendered;
}

float peak (const std::vector<float>& samples)
{
    float result = 0.0f;
    for (const auto sample : samples)
        result = std::max (result, std::abs (sample));
    return result;
}
} // namespace

TEST_F (VstAudioAndState, ANoteRendersFiniteNonSilentStereo)
{
    const Instance effect;
    const auto rendered = renderNote (effect);

    ASSERT_EQ (rendered.size(), (size_t) (2 * blockSize * blocks));
    EXPECT_TRUE (std::all_of (rendered.begin(), rendered.end(), [] (float s) { return std::isfinite (s); }));
    EXPECT_GT (peak (rendered), 1.0e-4f) << "the note is silent";
}

TEST_F (VstAudioAndState, SuspendedProcessingGivesSilence)
{
    const Instance effect;
    std::vector<float> left (blockSize, 1.0f), right (blockSize, 1.0f);
    effect.resume (44100.0f, blockSize);
    effect.render (left, right); // the first block after a resume, which the framework treats apart
    std::fill (left.begin(), left.end(), 1.0f);
    std::fill (right.begin(), right.end(), 1.0f);
    effect.dispatch (Vst2::effMainsChanged, 0, 0);
    effect.render (left, right);

    EXPECT_EQ (peak (left), 0.0f);
    EXPECT_EQ (peak (right), 0.0f);
}

TEST_F (VstAudioAndState, AChunkMovesTheWholeStateToAnotherInstance)
{
    const Instance first;
    // Move the state away from the defaults, so that a restore that does nothing cannot pass.
    const struct
    {
        int index;
        float value;
    } changes[] = { { 0, 0.3f }, { 17, 0.8f }, { 38, 1.0f }, { 48, 0.25f } };
    for (const auto& change : changes)
        first->setParameter (first.get(), change.index, change.value);

    char name[] = "Moved";
    first.dispatch (Vst2::effSetProgramName, 0, 0, name);

    const auto saved = first.chunk();
    ASSERT_FALSE (saved.empty());

    const Instance second;
    auto bytes = saved;
    second.dispatch (Vst2::effSetChunk, 0, (Vst2::VstIntPtr) bytes.size(), bytes.data());

    EXPECT_EQ (second.chunk(), saved);
    EXPECT_EQ (second.text (Vst2::effGetProgramName), "Moved");
    for (const auto& change : changes)
        EXPECT_FLOAT_EQ (second->getParameter (second.get(), change.index), change.value) << change.index;

    EXPECT_EQ (renderNote (second), renderNote (first));
}

TEST_F (VstAudioAndState, AnEmptyOrNullChunkLeavesTheStateAlone)
{
    const Instance effect;
    effect->setParameter (effect.get(), 0, 0.3f);
    const auto before = effect.chunk();

    unsigned char byte = 0;
    effect.dispatch (Vst2::effSetChunk, 0, 0, &byte);
    effect.dispatch (Vst2::effSetChunk, 0, 16, nullptr);

    EXPECT_EQ (effect.chunk(), before);
}

TEST_F (VstAudioAndState, TheDefaultProgramTakesItsPicturesFromTheFolderBesideTheModule)
{
    // The chunk starts with one byte per picture giving its bytes per pixel, then picture 1's rows from the top.
    const auto firstRowOfPicture1 = [] (const std::vector<unsigned char>& chunk)
    {
        std::vector<int> row;
        const size_t pixelBytes = chunk.at (0);
        for (size_t x = 0; x < 256; ++x)
            row.push_back (chunk.at (2 + x * pixelBytes));
        return row;
    };

    std::vector<int> ramp (256), grey (256, 127);
    for (int x = 0; x < 256; ++x)
        ramp[(size_t) x] = x * 255 / 4095; // the shipped ramp rises over sixteen rows

    const struct
    {
        std::string modulePath;
        const std::vector<int>& expected;
    } rows[] = { { builtModulePath(), ramp },              // the build tree holds TVLImages beside the module
                 { copyOfModule ("Tarnavel.so"), grey } }; // a folder without TVLImages keeps the grey pictures

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.modulePath);
        const Instance effect (row.modulePath);
        EXPECT_EQ (firstRowOfPicture1 (effect.chunk()), row.expected);
    }
}

TEST_F (VstAudioAndState, ChoosingTheProgramAfterARestoreKeepsTheRestoredPictures)
{
    // A state whose pictures are no file in TVLImages: both picture parts (after the two kind bytes) patterned.
    const Instance source;
    auto restored = source.chunk();
    ASSERT_EQ (restored.at (0), 3);
    ASSERT_EQ (restored.at (1), 3);
    constexpr size_t pictureBytes = 2 * 256 * 256 * 3;
    for (size_t i = 0; i < pictureBytes; ++i)
        restored[2 + i] = (unsigned char) (i * 7 % 251);

    // Hosts select the program after a restore while loading a project, and whenever the program list is touched.
    const Instance effect;
    effect.dispatch (Vst2::effSetChunk, 0, (Vst2::VstIntPtr) restored.size(), restored.data());
    effect.dispatch (Vst2::effSetProgram, 0, 0);
    effect.dispatch (Vst2::effSetProgram, 0, 0);

    const auto afterwards = effect.chunk();
    ASSERT_EQ (afterwards.size(), restored.size());
    EXPECT_TRUE (std::equal (restored.begin() + 2, restored.begin() + 2 + (long) pictureBytes, afterwards.begin() + 2))
        << "the program's picture files replaced the restored pictures";
    EXPECT_EQ (afterwards, restored);
}

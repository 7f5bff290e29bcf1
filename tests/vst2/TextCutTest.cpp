// Cutting the instrument's texts to the buffer sizes hosts give.

#include "plugin/vst2/VstRequestFilter.h"

#include <gtest/gtest.h>

#include <cstring>

TEST (TextCut, CutsAtTheLimitWithoutSplittingACharacter)
{
    const struct
    {
        const char* text;
        size_t bufferSize;
        const char* expected;
    } rows[] = {
        { "LumBitwiseAND", 16, "LumBitwiseAND" },
        { "Sixteen chars!!!", 16, "Sixteen chars!!" },
        { "", 16, "" },
        { "abc", 1, "" },
        { "abcd\xc3\xa4", 6, "abcd" }, // a two-byte character that does not fit whole
        { "abcd\xc3\xa4", 7, "abcd\xc3\xa4" },
        { "ab\xe2\x82\xac", 5, "ab" }, // a three-byte character cut after its second byte
    };

    for (const auto& row : rows)
    {
        char buffer[32];
        std::memset (buffer, 'x', sizeof (buffer));
        tarnavel::vst2::copyTextCut (row.text, buffer, row.bufferSize);

        EXPECT_STREQ (buffer, row.expected) << row.text << " into " << row.bufferSize;
        EXPECT_EQ (buffer[row.bufferSize], 'x');
    }
}

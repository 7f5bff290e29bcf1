// What a VST host sees of the loaded module: entry points, identity, capabilities, parameters, programs.

#include "ScriptedHost.h"
#include "tests/support/CanDoAnswers.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vsthost;

namespace
{
class VstIdentity : public ::testing::Test
{
protected:
    void SetUp() override { resetScript(); }
};

// Packs four characters big-endian: code[0] lands in bits 24 to 31 and code[3] in bits 0 to 7.
constexpr Vst2::VstInt32 fourCharCode (const char (&code)[5])
{
    return (Vst2::VstInt32) ((unsigned) code[0] << 24 | (unsigned) code[1] << 16 | (unsigned) code[2] << 8
                             | (unsigned) code[3]);
}
} // namespace

TEST_F (VstIdentity, BothEntryPointsRefuseAHostThatAnswersVersionZero)
{
    for (const auto* entryName : { "VSTPluginMain", "main" })
    {
        SCOPED_TRACE (entryName);
        const auto entry = findEntry (builtModulePath(), entryName);
        ASSERT_NE (entry, nullptr);

        // A host answering version 0 gets a null effect from either entry point.
        script().versionAnswer = 0;
        EXPECT_EQ (entry (&audioMaster), nullptr);

        // Set back to a nonzero version so the same entry point then builds an instance.
        script().versionAnswer = 2400;
        const Instance instance (builtModulePath(), entryName);
        EXPECT_NE (instance.get(), nullptr);
    }
}

TEST_F (VstIdentity, TheEffectRecordCarriesTheInstrumentsIdentity)
{
    const Instance effect;
    ASSERT_NE (effect.get(), nullptr);

    EXPECT_EQ (effect->magic, Vst2::kEffectMagic);
    EXPECT_EQ (effect->numInputs, 0);
    EXPECT_EQ (effect->numOutputs, 2);
    EXPECT_EQ (effect->numParams, 49);
    EXPECT_EQ (effect->numPrograms, 1);
    EXPECT_EQ (effect->initialDelay, 0);
    EXPECT_EQ (effect->uniqueID, fourCharCode ("TVLz"));
    // Checked both through fourCharCode and as the literal number, so an error in the helper
    // cannot hide a wrong ID.
    EXPECT_EQ (effect->uniqueID, 0x54564c7a);
    EXPECT_EQ (effect->version, 0x20101);
    EXPECT_NE (effect->processReplacing, nullptr);

    // These four flags must all be set; other bits may vary.
    const auto required = Vst2::effFlagsCanReplacing | Vst2::effFlagsProgramChunks | Vst2::effFlagsIsSynth
                        | Vst2::effFlagsHasEditor;
    EXPECT_EQ (effect->flags & required, required);
    // effFlagsNoSoundInStop must stay clear.
    EXPECT_EQ (effect->flags & Vst2::effFlagsNoSoundInStop, 0);
}

TEST_F (VstIdentity, IdentityRequestsAnswerAsTheInstrument)
{
    const Instance effect;

    EXPECT_EQ (effect.text (Vst2::effGetEffectName), "Tarnavel");
    EXPECT_EQ (effect.text (Vst2::effGetProductString), "Tarnavel");
    EXPECT_EQ (effect.text (Vst2::effGetVendorString), "Zorvworks");
    EXPECT_EQ (effect.dispatch (Vst2::effGetVendorVersion), 0x20101);
    EXPECT_EQ (effect.dispatch (Vst2::effGetPlugCategory), Vst2::kPlugCategSynth);
    EXPECT_EQ (effect.dispatch (Vst2::effGetVstVersion), 2400);
}

TEST_F (VstIdentity, CanDoAnswersFollowTheTableExactly)
{
    const Instance effect;

    for (const auto& row : candoanswers::rows)
    {
        char text[64] = {};
        // Copied into a writable buffer because the dispatcher takes a non-const pointer.
        std::strcpy (text, row.text);
        EXPECT_EQ (effect.dispatch (Vst2::effCanDo, 0, 0, text), row.answer) << '"' << row.text << '"';
    }

    // A null query string answers 0.
    EXPECT_EQ (effect.dispatch (Vst2::effCanDo, 0, 0, nullptr), 0);
}

TEST_F (VstIdentity, ParameterNamesAreCutToFifteenCharactersAndLabelsAreEmpty)
{
    const Instance effect;

    // Index 30's name shows the fifteen-character cut.
    EXPECT_EQ (effect.text (Vst2::effGetParamName, 30), "LumBitwiseAND");
    EXPECT_EQ (effect.text (Vst2::effGetParamName, 0), "Osc1Attack");
    EXPECT_EQ (effect.text (Vst2::effGetParamName, 48), "Stereo");
    // Indices 39 to 44 have empty names.
    for (int index = 39; index <= 44; ++index)
        EXPECT_EQ (effect.text (Vst2::effGetParamName, index), "") << index;

    // Nothing lands beyond the promised length, whatever the host's buffer holds.
    for (int index = 0; index < 49; ++index)
    {
        for (const auto opcode : { Vst2::effGetParamName, Vst2::effGetParamDisplay, Vst2::effGetParamLabel })
        {
            char buffer[64];
            // Prefilled with 'x' so any byte the plug-in writes past the limit shows.
            std::memset (buffer, 'x', sizeof (buffer));
            effect.dispatch (opcode, index, 0, buffer);

            // 16 bytes for names, fifteen characters plus terminator, and 24 for display and label
            // text.
            const auto limit = opcode == Vst2::effGetParamName ? 16u : 24u;
            // A terminator must appear within the first limit bytes.
            EXPECT_LT (strnlen (buffer, limit), limit) << "opcode " << opcode << " index " << index;
            for (auto i = limit; i < sizeof (buffer); ++i)
                ASSERT_EQ (buffer[i], 'x') << "opcode " << opcode << " index " << index;
        }

        // Every label is empty.
        EXPECT_EQ (effect.text (Vst2::effGetParamLabel, index), "") << index;
    }
}

TEST_F (VstIdentity, ChannelIsTheParameterWithADisplayText)
{
    const Instance effect;
    constexpr int channel = 18;

    const struct
    {
        float value;
        const char* text;
    } rows[] = { { 0.0f, "Any" }, { 1.0f / 16.0f, "1" }, { 0.5f, "8" }, { 1.0f, "16" } };

    for (const auto& row : rows)
    {
        effect->setParameter (effect.get(), channel, row.value);
        // The value read back must equal the one set.
        EXPECT_FLOAT_EQ (effect->getParameter (effect.get(), channel), row.value);
        EXPECT_EQ (effect.text (Vst2::effGetParamDisplay, channel), row.text) << row.value;
    }

    // Index 17, a neighbour of the channel, shows no display text.
    EXPECT_EQ (effect.text (Vst2::effGetParamDisplay, 17), "");
}

TEST_F (VstIdentity, TheOneProgramCanBeSelectedAndRenamed)
{
    const Instance effect;

    EXPECT_EQ (effect.dispatch (Vst2::effGetProgram), 0);
    EXPECT_EQ (effect.text (Vst2::effGetProgramName), "Default");
    EXPECT_EQ (effect.text (Vst2::effGetProgramNameIndexed, 0), "Default");

    effect.dispatch (Vst2::effSetProgram, 0, 0);
    EXPECT_EQ (effect.dispatch (Vst2::effGetProgram), 0);
    // Asking for program 1 leaves program 0 selected, since only one exists.
    effect.dispatch (Vst2::effSetProgram, 0, 1);
    EXPECT_EQ (effect.dispatch (Vst2::effGetProgram), 0);

    char longName[] = "A program name longer than twenty-three";
    effect.dispatch (Vst2::effSetProgramName, 0, 0, longName);

    char buffer[64];
    std::memset (buffer, 'x', sizeof (buffer));
    effect.dispatch (Vst2::effGetProgramName, 0, 0, buffer);
    // Kept to 23 characters plus a terminator, with bytes 24 onward untouched.
    EXPECT_STREQ (buffer, "A program name longer t");
    for (size_t i = 24; i < sizeof (buffer); ++i)
        ASSERT_EQ (buffer[i], 'x');

    // The indexed query sees the same new name.
    EXPECT_EQ (effect.text (Vst2::effGetProgramNameIndexed, 0), "A program name longer t");
}

TEST_F (VstIdentity, OutputPinsAreNamedOneAndTwoAndFormAStereoPair)
{
    const Instance effect;
    for (int pin = 0; pin < 2; ++pin)
    {
        SCOPED_TRACE (pin);
        Vst2::VstPinProperties properties {};
        // Filled with 0x55 so the checks only pass on fields the plug-in actually wrote; the
        // second pin's stereo bit must be cleared.
        std::memset (&properties, 0x55, sizeof (properties));
        ASSERT_EQ (effect.dispatch (Vst2::effGetOutputProperties, pin, 0, &properties), 1);
        EXPECT_STREQ (properties.label, pin == 0 ? "1" : "2");
        EXPECT_STREQ (properties.shortLabel, pin == 0 ? "1" : "2");
        EXPECT_NE (properties.flags & Vst2::kVstPinIsActive, 0);
        // The first pin of a pair carries the stereo mark.
        EXPECT_EQ ((properties.flags & Vst2::kVstPinIsStereo) != 0, pin == 0);
    }

    Vst2::VstPinProperties none {};
    // Pin 2 lies past the two outputs, there are no inputs, and a null properties pointer is
    // refused; each of these answers 0.
    EXPECT_EQ (effect.dispatch (Vst2::effGetOutputProperties, 2, 0, &none), 0);
    EXPECT_EQ (effect.dispatch (Vst2::effGetInputProperties, 0, 0, &none), 0);
    EXPECT_EQ (effect.dispatch (Vst2::effGetOutputProperties, 0, 0, nullptr), 0);
}

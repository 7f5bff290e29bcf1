// Voices, intake and the block frame, observed through the engine's own state and output.
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace tarnavel::test
{
namespace
{
// Scans from voice 0 and returns the first voice holding the note, or -1; tests use the index to
// see which voice the engine chose.
int voiceWithNote (Engine& engine, int note)
{
    for (int i = 0; i < numVoices; ++i)
        if (engine.voice (i).note == note)
            return i;
    return -1;
}

// Compares raw bits rather than float values, so a NaN matches the same NaN and -0.0 differs from
// 0.0; the length comparison comes last.
bool sameBits (const Block& a, const Block& b)
{
    for (size_t i = 0; i < a.left.size(); ++i)
        if (std::bit_cast<uint32_t> (a.left[i]) != std::bit_cast<uint32_t> (b.left[i])
            || std::bit_cast<uint32_t> (a.right[i]) != std::bit_cast<uint32_t> (b.right[i]))
            return false;
    return a.left.size() == b.left.size();
}

// Fast stages everywhere (coefficients 0.1, 0.01, 0.1) so envelopes cross within a few samples.
void useFixedStages (EngineHarness& engine, float sustain = 1.0f)
{
    // The code steps four parameters per oscillator, so Osc1Attack + 4 * k addresses oscillator
    // k's attack, and likewise for the other stages.
    for (int k = 0; k < 3; ++k)
    {
        engine.set (Osc1Attack + 4 * k, 0.0f);
        engine.set (Osc1Decay + 4 * k, 0.0f);
        engine.set (Osc1Sustain + 4 * k, sustain);
        engine.set (Osc1Release + 4 * k, 0.0f);
    }
}
} // namespace

TEST (Envelopes, AttackCrossesOneThenHandsOverToDecay)
{
    EngineHarness engine;
    // Sustain 0.5 gives decay a target distinct from the attack's 2.0, so the handover shows in
    // the target.
    useFixedStages (engine, 0.5f);
    engine.render (1, { noteOn (0, 60) });

    // level' = (target - level) * coefficient + level, from 0.001 + 0.002
    float level = 0.003f;
    // First sample: (2.0 - 0.003) * 0.1 + 0.003 = 0.2027. The mirror repeats the engine's
    // operations in the same order, which is what lets EXPECT_EQ compare floats exactly.
    level = (2.0f - level) * 0.1f + level;
    EXPECT_EQ (engine->voice (0).envelopes[0].level, level);

    int crossing = -1;
    // Level after k samples is 2 - 1.997 * 0.9^k; 0.9^6 ≈ 0.531 and 0.9^7 ≈ 0.478, so it passes
    // 1.0 at n = 6, well inside the 40-step bound.
    for (int n = 1; n < 40 && crossing < 0; ++n)
    {
        level = (2.0f - level) * 0.1f + level;
        engine.render (1);
        const auto& e = engine->voice (0).envelopes[0];
        ASSERT_EQ (e.level, level);
        // The crossing sample's level is still the attack step's result, while target and
        // coefficient already belong to decay.
        if (level > 1.0f)
        {
            crossing = n;
            EXPECT_EQ (e.target, 0.5f);
            EXPECT_EQ (e.coefficient, 0.01f);
        }
        else
            EXPECT_EQ (e.target, 2.0f);
    }
    ASSERT_GT (crossing, 0);

    // A sustain change does not reach a voice already decaying.
    engine.set (Osc1Sustain, 0.9f);
    engine.render (1);
    EXPECT_EQ (engine->voice (0).envelopes[0].target, 0.5f);
    // One decay step toward the old 0.5 with coefficient 0.01, starting from the level stored at
    // the crossing; the loop stops there, so level was not advanced again.
    EXPECT_EQ (engine->voice (0).envelopes[0].level, (0.5f - level) * 0.01f + level);
}

TEST (Envelopes, RetriggerDuringReleaseRestartsAttackFromTheCurrentLevel)
{
    EngineHarness engine;
    useFixedStages (engine);
    engine.render (200, { noteOn (0, 60) });
    // Five samples into release, so envelope 1 sits partway down.
    engine.render (5, { noteOff (0, 60) });
    const float before = engine->voice (0).envelopes[1].level;
    engine.render (1, { noteOn (0, 60) });
    const auto& e = engine->voice (0).envelopes[1];
    EXPECT_EQ (e.target, 2.0f);
    // A fresh note starts from 0.001 + 0.002; a retrigger steps from whatever level it had.
    EXPECT_EQ (e.level, (2.0f - before) * 0.1f + before); // no +0.002
    // The repeated note stays on voice 0 instead of taking a free voice.
    EXPECT_EQ (voiceWithNote (*engine, 60), 0);
}

TEST (Envelopes, AllNotesOffFadesFromTheFirstSampleAndKeepsTheKeys)
{
    EngineHarness engine;
    useFixedStages (engine);
    engine.render (3000, { noteOn (0, 60) });
    // With the fast stages and sustain 1.0, 3000 samples settle the level within 1e-4 of 1.0.
    ASSERT_NEAR (engine->voice (0).envelopes[0].level, 1.0f, 1e-4);

    // The message sits late in the block but acts from its first sample.
    engine.render (40, { controller (39, 123, 0) });
    // All notes off frees the note slot but leaves the key as it was.
    EXPECT_EQ (engine->voice (0).note, Voice::freeSlot);
    EXPECT_EQ (engine->voice (0).key, 60);

    // A second engine gets the message at position 0 in an empty block, so the count below starts
    // at the fade's first sample.
    EngineHarness counting;
    useFixedStages (counting);
    counting.render (3000, { noteOn (0, 60) });
    counting.render (0, { controller (0, 123, 0) });
    int samples = 0;
    // The cap of 100 keeps a voice that never falls silent from hanging the test.
    while (isSounding (counting->voice (0)) && samples < 100)
    {
        counting.render (1);
        ++samples;
    }
    EXPECT_EQ (samples, 31); // 0.8^31 < 0.001 < 0.8^30
}

TEST (Voices, StealsTheLowestNonAttackingLevelWithTiesToTheLowerIndex)
{
    struct Case
    {
        const char* name;
        float attack;      // 1.0: the attack lasts seconds, so every voice is still attacking
        int releasedEarly; // voice released before the others, or -1
        int expectedVoice;
    };
    // With attack 0 and sustain 0.8 every voice reaches the same sustain level within 400 samples,
    // so "equal levels" is a tie; releasing voice 3 for 50 samples drops it below the rest; when
    // every voice is attacking the expected choice is voice 0.
    const Case cases[] = {
        { "all attacking", 1.0f, -1, 0 },
        { "equal levels", 0.0f, -1, 0 },
        { "one lower", 0.0f, 3, 3 },
    };
    for (const auto& c : cases)
    {
        EngineHarness engine;
        useFixedStages (engine, 0.8f);
        for (int k = 0; k < 3; ++k)
            engine.set (Osc1Attack + 4 * k, c.attack);
        std::vector<MidiMessage> chord;
        for (int i = 0; i < numVoices; ++i)
            chord.push_back (noteOn (0, 60 + i));
        // All numVoices voices are busy, so note 80 has to take one of them.
        engine.render (400, chord);
        if (c.releasedEarly >= 0)
            engine.render (50, { noteOff (0, 60 + c.releasedEarly) });
        engine.render (1, { noteOn (0, 80) });
        EXPECT_EQ (voiceWithNote (*engine, 80), c.expectedVoice) << c.name;
    }
}

TEST (Voices, FreeVoiceBeforeTheCarrierTakesTheNote)
{
    EngineHarness engine;
    useFixedStages (engine);
    engine.render (100, { noteOn (0, 60), noteOn (0, 62) });
    // 400 samples of release at coefficient 0.1 take voice 0 below the floor.
    engine.render (400, { noteOff (0, 60) }); // voice 0 fades out and is freed
    ASSERT_EQ (engine->voice (0).note, Voice::freeSlot);
    engine.render (10, { noteOff (0, 62) });
    // Voice 1 still carries note 62 in release, yet the note-on goes to free voice 0.
    engine.render (1, { noteOn (0, 62) });
    EXPECT_EQ (engine->voice (0).note, 62);
    EXPECT_EQ (engine->voice (1).note, 62); // still releasing
}

TEST (Voices, NoteOnForAVoiceFadedToTheFloorInTheSameBlockStartsIt)
{
    EngineHarness engine;
    useFixedStages (engine);
    engine.set (Osc1Start, 0.25f);
    engine.render (3000, { noteOn (0, 60) });
    // All notes off fades the voice to the floor by sample 31; the same note comes again at 100.
    engine.render (200, { controller (0, 123, 0), noteOn (100, 60) });
    const auto& v = engine->voice (0);
    EXPECT_TRUE (isSounding (v));
    EXPECT_EQ (v.note, 60);
    EXPECT_EQ (v.key, 60);
    // The count stays at one: the note-on reused the faded voice instead of taking another.
    EXPECT_EQ (engine->activeVoiceCount(), 1);

    // It starts exactly like a note on a free voice: the same samples from the start on.
    EngineHarness fresh;
    useFixedStages (fresh);
    fresh.set (Osc1Start, 0.25f);
    fresh.render (3000, { noteOn (0, 60) });
    fresh.render (100, { controller (0, 123, 0) }); // freed at this block's end
    ASSERT_EQ (fresh->voice (0).note, Voice::freeSlot);
    fresh.render (100, { noteOn (0, 60) });
    // The next 300 samples must match bit for bit, so the reused voice keeps nothing from its
    // fade.
    EXPECT_TRUE (sameBits (engine.render (300), fresh.render (300)));
}

TEST (Voices, PedalHoldsReleasedKeysAndTheLastPedalMessageOfTheBlockDecides)
{
    struct Case
    {
        const char* name;
        std::vector<MidiMessage> midi;
        int32_t expectedKey;
        bool attacking;
    };
    // Each case starts with the pedal down (controller 64 at 127) before the note-off; the last
    // pedal message of the block decides whether the key ends pedalHeld or released.
    const Case cases[] = {
        { "pedal holds", { controller (0, 64, 127), noteOff (10, 60) }, Voice::pedalHeld, true },
        { "pedal up releases",
          { controller (0, 64, 127), noteOff (10, 60), controller (20, 64, 0) },
          Voice::released,
          false },
        { "up and down again",
          { controller (0, 64, 127), noteOff (10, 60), controller (20, 64, 0), controller (30, 64, 127) },
          Voice::pedalHeld,
          true },
    };
    for (const auto& c : cases)
    {
        EngineHarness engine;
        for (int k = 0; k < 3; ++k)
            engine.set (Osc1Attack + 4 * k, 1.0f); // a long attack: the voice is still attacking unless released
        engine.render (64, { noteOn (0, 60) });
        engine.render (64, c.midi);
        EXPECT_EQ (engine->voice (0).key, c.expectedKey) << c.name;
        // An attack target of 2.0 marks a voice still attacking.
        EXPECT_EQ (engine->voice (0).envelopes[0].target == 2.0f, c.attacking) << c.name;
    }

    // The queued release acts at the pedal message's position, like a plain note-off there.
    EngineHarness pedal, plain;
    const auto a0 = pedal.render (64, { noteOn (0, 60) });
    const auto b0 = plain.render (64, { noteOn (0, 60) });
    // Pedal down, key up at 10 and pedal up at 20 must give the same samples as a plain note-off
    // at 20.
    const auto a = pedal.render (64, { controller (0, 64, 127), noteOff (10, 60), controller (20, 64, 0) });
    const auto b = plain.render (64, { noteOff (20, 60) });
    // The first blocks must match as well, so any difference in the second block comes only from
    // the pedal path.
    EXPECT_TRUE (sameBits (a0, b0));
    EXPECT_TRUE (sameBits (a, b));
}

TEST (Intake, PitchBendExtremesAndCentre)
{
    EngineHarness engine; // PBRange default gives 2 semitones
    ASSERT_EQ (engine->derived().pitchBendRange.load(), 2);
    // 8192 is the centre. 16383 is 8191 steps above it and gives the full +2 semitones, so one
    // step up, 8193, gives 2^(2 / (12 * 8191)). Going down, 0 gives -2 semitones.
    const struct
    {
        int value;
        float expected;
    } cases[] = {
        { 8192, 1.0f },
        { 16383, (float) std::pow (2.0, 2.0 / 12.0) },
        { 0, (float) std::pow (2.0, -2.0 / 12.0) },
        { 8193, (float) std::pow (2.0, 2.0 / (12.0 * 8191.0)) },
    };
    for (const auto& c : cases)
    {
        // Each expectation is computed in double and cast to float, then compared exactly with the
        // engine's target.
        engine.render (4, { bend (2, c.value) });
        EXPECT_EQ (engine->pitchBendTarget(), c.expected) << c.value;
    }
}

TEST (Intake, ChannelFilter)
{
    const struct
    {
        float channelParameter;
        int messageChannel;
        bool accepted;
    } cases[] = {
        { 0.0f, 1, true },          { 0.0f, 16, true }, { 0.03f, 5, true }, { 1.0f / 16.0f, 1, true },
        { 1.0f / 16.0f, 2, false }, { 1.0f, 16, true }, { 1.0f, 1, false },
    };
    for (const auto& c : cases)
    {
        EngineHarness engine;
        engine.set (Channel, c.channelParameter);
        // beginBlock comes first, as in the harness; pendingEventCount then shows whether the
        // message was queued, without rendering.
        engine->beginBlock();
        const auto m = noteOn (0, 60, 100, c.messageChannel);
        engine->handleMidiMessage (m.position, m.bytes.data(), 3);
        EXPECT_EQ (engine->pendingEventCount(), c.accepted ? 1 : 0) << c.channelParameter << " " << c.messageChannel;
    }
}

TEST (Intake, IgnoresSystemShortAndUnknownMessages)
{
    EngineHarness engine;
    engine->beginBlock();
    // One array for each kind the engine must drop: a system exclusive start, polyphonic
    // aftertouch, a program change, a data byte where a status byte belongs, and controller 7.
    // shortNote is a note-on cut to two bytes.
    const uint8_t sysex[] = { 0xF0, 0x40, 0x40 }, shortNote[] = { 0x90, 60 }, aftertouch[] = { 0xA0, 60, 10 },
                  program[] = { 0xC0, 3, 0 }, data[] = { 0x40, 60, 60 }, otherController[] = { 0xB0, 7, 100 };
    for (const auto* m : { sysex, aftertouch, program, data, otherController })
        engine->handleMidiMessage (0, m, 3);
    engine->handleMidiMessage (0, shortNote, 2);
    // A null pointer with length zero must also be dropped.
    engine->handleMidiMessage (0, nullptr, 0);
    EXPECT_EQ (engine->pendingEventCount(), 0);
    // Controller 7 must not reach the pedal state.
    EXPECT_EQ (engine->sustainFlag(), 0);
}

TEST (Intake, EventListHoldsFortyTwoEventsAndDropsTheRest)
{
    EngineHarness engine;
    std::vector<MidiMessage> midi;
    // Sixty messages at positions 0 to 59, alternating note-on and the matching note-off.
    for (int i = 0; i < 60; ++i)
        midi.push_back (i % 2 == 0 ? noteOn (i, 40 + i % 12) : noteOff (i, 40 + (i - 1) % 12));
    engine->beginBlock();
    for (const auto& m : midi)
        engine->handleMidiMessage (m.position, m.bytes.data(), 3);
    ASSERT_EQ (engine->pendingEventCount(), eventCapacity);
    // Index 41 holds position 41, so the first messages are kept in arrival order and the later
    // ones are dropped.
    EXPECT_EQ (engine->pendingEvent (41).position, 41);

    std::vector<float> left (128), right (128);
    engine->renderBlock (left.data(), right.data(), 128);
    // Rendering the block empties the list.
    EXPECT_EQ (engine->pendingEventCount(), 0);
}

TEST (Frame, EventAtOrBeyondTheBlockEndIsNeverHandled)
{
    EngineHarness engine;
    // Position 64 equals the block length and 200 lies beyond it; neither may start a voice.
    const auto block = engine.render (64, { noteOn (64, 60), noteOn (200, 61) });
    for (size_t i = 0; i < 64; ++i)
        ASSERT_EQ (std::bit_cast<uint32_t> (block.left[i]), 0u);
    EXPECT_EQ (voiceWithNote (*engine, 60), -1);
    // A later block does not pick up the dropped note either.
    engine.render (64);
    EXPECT_EQ (voiceWithNote (*engine, 60), -1);

    // Position 63, the last sample, is still handled.
    engine.render (64, { noteOn (63, 60) });
    EXPECT_EQ (voiceWithNote (*engine, 60), 0);
}

TEST (Frame, SilentBlockGivesExactZerosSnapsSmoothingAndLeavesTheDcBlockersAlone)
{
    EngineHarness engine;
    useFixedStages (engine);
    engine.render (500, { noteOn (0, 60) });
    engine.render (500, { noteOff (0, 60) });
    ASSERT_EQ (engine->activeVoiceCount(), 0);
    const auto dcLeft = engine->dcBlocker (0), dcRight = engine->dcBlocker (1);
    // The DC blockers hold nonzero state, so the check below can tell whether a silent block
    // touched them.
    ASSERT_NE (dcLeft.previousOutput, 0.0f);

    engine.set (Cutoff, 0.5f);
    // A zero-length block with a bend to 0 moves the pitch-bend target, and the cutoff change
    // above moves the cutoff target, without rendering.
    engine.render (0, { bend (0, 0) });
    const auto block = engine.render (256);
    for (size_t i = 0; i < block.left.size(); ++i)
    {
        ASSERT_EQ (std::bit_cast<uint32_t> (block.left[i]), 0u);
        ASSERT_EQ (std::bit_cast<uint32_t> (block.right[i]), 0u);
    }
    EXPECT_EQ (engine->dcBlocker (0).previousOutput, dcLeft.previousOutput);
    EXPECT_EQ (engine->dcBlocker (0).previousInput, dcLeft.previousInput);
    EXPECT_EQ (engine->dcBlocker (1).previousOutput, dcRight.previousOutput);
    // After the silent block, cutoff and pitch bend equal their targets instead of still gliding.
    EXPECT_EQ (engine->smoothed().cutoff, engine->derived().cutoffTarget.load());
    EXPECT_EQ (engine->smoothed().pitchBend, engine->pitchBendTarget());
}

TEST (Frame, SmoothedValuesStartFromZeroInTheFirstRenderedBlock)
{
    EngineHarness engine;
    engine.render (3, { noteOn (0, 60) });
    // Smoothing steps 0.0005 of the way from 0 toward the centre bend's 1.0 each sample: first =
    // 0.0005, and so on for three samples.
    const float first = (1.0f - 0.0f) * 0.0005f + 0.0f;
    const float second = (1.0f - first) * 0.0005f + first;
    const float third = (1.0f - second) * 0.0005f + second;
    EXPECT_EQ (engine->smoothed().pitchBend, third);
    // The octave multiplier glides from 0 the same way.
    const float octave = engine->derived().octaveMultipliers[1].load();
    float m = 0.0f;
    for (int i = 0; i < 3; ++i)
        m = (octave - m) * 0.0005f + m;
    EXPECT_EQ (engine->smoothed().octaves[1], m);
}

TEST (Frame, MarkerJumpMovesSoundingVoicesBeforeTheNextBlock)
{
    EngineHarness engine;
    useFixedStages (engine);
    engine.render (64, { noteOn (0, 60), noteOn (0, 64) });
    // 600 samples of release silence voice 1.
    engine.render (600, { noteOff (0, 64) }); // voice 1 falls silent
    ASSERT_FALSE (isSounding (engine->voice (1)));
    const float silentPhase = engine->voice (1).phases[0];

    // The first argument picks the phase slot: 0 sets phases[0] and 1 sets phases[1] on every
    // sounding voice; the zero-length render below applies them.
    engine->moveSoundingPhases (0, 1234.0f);
    engine->moveSoundingPhases (1, 777.0f);
    engine.render (0);
    EXPECT_EQ (engine->voice (0).phases[0], 1234.0f);
    EXPECT_EQ (engine->voice (0).phases[1], 777.0f);
    // The silent voice keeps its phase.
    EXPECT_EQ (engine->voice (1).phases[0], silentPhase);

    engine.render (10);
    EXPECT_NE (engine->voice (0).phases[0], 1234.0f); // applied once, not every block
}

// Hostile parameter values, windows and marker jumps: every block is rendered in full, the engine's counts stay in
// range, and once the values are sane again a suspend and resume (releaseResources, prepareToPlay) leaves no trace:
// a note then sounds bit for bit as on an engine that never saw them.
TEST (Frame, HostileValuesNeitherHangNorOverrunNorLeaveATrace)
{
    const auto renderChecked = [] (EngineHarness& engine, int length, const std::vector<MidiMessage>& midi)
    {
        // a signalling NaN: arithmetic never yields one, so a sample still holding it was not written
        const float unwritten = std::bit_cast<float> (0x7fa5a5a5u);
        // Both channels start filled with the marker value, so any sample the block skips is
        // caught below.
        std::vector<float> left ((size_t) length, unwritten), right ((size_t) length, unwritten);
        engine->beginBlock();
        for (const auto& m : midi)
            engine->handleMidiMessage (m.position, m.bytes.data(), (int) m.bytes.size());
        engine->renderBlock (left.data(), right.data(), length);
        for (size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_NE (std::bit_cast<uint32_t> (left[i]), 0x7fa5a5a5u) << "left sample " << i << " not written";
            ASSERT_NE (std::bit_cast<uint32_t> (right[i]), 0x7fa5a5a5u) << "right sample " << i << " not written";
        }
        EXPECT_GE (engine->activeVoiceCount(), 0);
        EXPECT_LE (engine->activeVoiceCount(), numVoices);
        // Whatever was queued must have been consumed by the block.
        EXPECT_EQ (engine->pendingEventCount(), 0);
    };
    // Sane values again, then what a host does on suspend and resume, then a note.
    const auto recoverAndPlay = [] (EngineHarness& engine)
    {
        for (int i = 0; i < numParameters; ++i)
            engine.set (i, parameterTable[(size_t) i].defaultValue);
        for (int k = 0; k < 2; ++k)
        {
            engine->setWindowStart (k, 0);
            // Both windows go back to the full range 0 to lastSampleIndex.
            engine->setWindowEnd (k, lastSampleIndex);
        }
        // release then prepare is what a host does on suspend and resume; it must clear everything
        // the hostile values left.
        engine->release();
        engine->prepare (44100.0, 512);
        engine.render (16, { bend (0, 8192) }); // no voice: the smoothed values take their targets
        return engine.render (2048, { noteOn (0, 60), noteOn (100, 67) });
    };

    EngineHarness untouched;
    // Same seed as the hostile engines, so the picture tables match and only the hostile history
    // differs.
    fillPictureTables (*untouched, 5);
    const auto expected = recoverAndPlay (untouched);
    float loudest = 0.0f;
    for (float v : expected.left)
        loudest = std::fmax (loudest, std::fabs (v));
    ASSERT_GT (loudest, 0.01f); // the comparison is between notes, not silences

    const float hostile[] = { std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              1e30f,
                              -1e30f,
                              7.0f,
                              -3.0f };
    for (float value : hostile)
    {
        SCOPED_TRACE (value);
        EngineHarness engine;
        fillPictureTables (*engine, 5);
        for (int i = 0; i < numParameters; ++i)
            if (i != Channel)
                engine.set (i, value);
        // Window 0 starts past its end and ends below zero; window 1 is empty, with start equal to
        // end.
        engine->setWindowStart (0, 70000);
        engine->setWindowEnd (0, -5);
        engine->setWindowStart (1, 300);
        engine->setWindowEnd (1, 300);
        // Extreme notes 127 and 0 and a full upward bend.
        renderChecked (engine, 256, { noteOn (0, 127), noteOn (3, 0), bend (5, 16383) });
        renderChecked (engine, 256, { noteOn (0, 100), noteOff (100, 127) });
        // The marker jump takes the hostile value itself as the phase.
        engine->moveSoundingPhases (0, value);
        renderChecked (engine, 256, {});
        // An ASSERT inside the lambda returns only from the lambda, so this check stops the test
        // after a fatal failure.
        if (HasFatalFailure())
            return;

        // After recovery the note must sound bit for bit as on the reference engine.
        EXPECT_TRUE (sameBits (recoverAndPlay (engine), expected));
    }
}
} // namespace tarnavel::test

/*
 * The engine's audio-thread work and the atomics it shares with other threads. Construction and
 * prepare build the note and basic-wave tables, the per-hertz table step, the DC coefficient and
 * the ladder coefficients. prepare also re-derives the rate-dependent parameters and clears the
 * voices and the queued events. Window bounds and marker jumps are packed into 64-bit atomics and
 * updated by compare-exchange loops, so each pair is read together. renderBlock applies the marker
 * jumps, renders between queued note events and handles each at its position, then frees the
 * voices whose envelopes have faded.
 */
#include "Engine.h"

#include "SignalMath.h"

#include <bit>

namespace tarnavel
{
namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
}

Engine::Engine() noexcept
{
    // An end marker in slot 0 means the event queue is empty.
    events[0] = { endMarkerPosition, 0, 0 };
    buildNoteFrequencies (noteFrequencies);
    buildBasicWaveTables (basicWaves);
    computeNoteIncrements();
    preparedCoefficients = ladderCoefficients (derivedValues.cutoffTarget.load (relaxed),
                                               derivedValues.resonanceTarget.load (relaxed),
                                               (float) inverseSampleRate());
}

void Engine::computeNoteIncrements() noexcept
{
    for (int n = 0; n < numNotes; ++n)
        noteIncrements[n] = (float) noteFrequencies[n] * tableStep;
}

void Engine::resetVoices() noexcept
{
    for (auto& v : voices)
        v = Voice {};
}

void Engine::prepare (double rate, int) noexcept
{
    const float rateAsFloat = (float) rate;
    // The inverse is taken from the float-rounded rate, so the two stored values agree.
    const double inverse = 1.0 / (double) rateAsFloat;
    currentSampleRate.store (rateAsFloat, relaxed);
    currentInverseSampleRate.store (inverse, relaxed);
    // 65536 table steps per cycle: at 44100 Hz this is ≈ 1.486 steps per hertz per sample, so a
    // 440 Hz note advances ≈ 653.8 steps each sample.
    tableStep = (float) (65536.0 * inverse);
    computeNoteIncrements();

    // The envelope coefficients are per sample: derived again from the stored values, so the envelopes keep
    // their times at the new rate whatever the host sends afterwards.
    for (int index = 0; index < numParameters; ++index)
        if (dependsOnSampleRate (parameterTable[(size_t) index].derivation))
            deriveParameter (index, parameter (index));

    // Queued events and sounding voices from before the rate change are discarded.
    resetVoices();
    activeVoices = 0;
    eventCount = 0;
    events[0] = { endMarkerPosition, 0, 0 };

    dcBlockers[0] = dcBlockers[1] = DcBlocker {};
    // At 48000 Hz this gives 1 - 126 / 48000 = 0.997375.
    dcFeedback = 1.0f - 126.0f / rateAsFloat;
    preparedCoefficients = ladderCoefficients (derivedValues.cutoffTarget.load (relaxed),
                                               derivedValues.resonanceTarget.load (relaxed), (float) inverse);
}

void Engine::release() noexcept
{
    for (auto& filter : ladders)
    {
        filter.left = filter.right = LadderChannel {};
        filter.seed = ladderSeed;
    }
    for (auto& memories : feedback)
        for (auto& m : memories)
            m = 0.0f;
}

void Engine::deriveParameter (int index, float x) noexcept
{
    tarnavel::deriveParameter (derivedValues, index, x, inverseSampleRate());
}

namespace
{
uint64_t packWindow (WindowBounds bounds) noexcept
{
    // Casting to uint32_t first stops a negative start from sign-extending into the end's high
    // bits.
    return (uint64_t) (uint32_t) bounds.start | (uint64_t) (uint32_t) bounds.end << 32;
}

static_assert (std::atomic<uint64_t>::is_always_lock_free);
} // namespace

WindowBounds Engine::window (int picture) const noexcept
{
    // Every picture other than 0 uses the second window slot.
    const auto packed = windows[picture == 0 ? 0 : 1].load (relaxed);
    return { (int32_t) (uint32_t) packed, (int32_t) (uint32_t) (packed >> 32) };
}

void Engine::setWindow (int picture, WindowBounds bounds) noexcept
{
    windows[picture == 0 ? 0 : 1].store (packWindow (bounds), relaxed);
}

void Engine::setWindowStart (int picture, int32_t start) noexcept
{
    auto& packed = windows[picture == 0 ? 0 : 1];
    auto current = packed.load (relaxed);
    // Replaces only the low (start) half and keeps the end; on failure compare_exchange_weak
    // reloads current, so a concurrent change to the end is kept.
    while (! packed.compare_exchange_weak (current, (current & ~uint64_t { 0xffffffff }) | (uint32_t) start, relaxed))
    {
    }
}

void Engine::setWindowEnd (int picture, int32_t end) noexcept
{
    auto& packed = windows[picture == 0 ? 0 : 1];
    auto current = packed.load (relaxed);
    while (! packed.compare_exchange_weak (
        current, (current & uint64_t { 0xffffffff }) | (uint64_t) (uint32_t) end << 32, relaxed))
    {
    }
}

void Engine::followWindowParameters (int picture) noexcept
{
    const int k = picture == 0 ? 0 : 1;
    const auto bitsOf = [this] (int index) { return std::bit_cast<uint32_t> (parameter (index)); };

    // Two threads may set the two values at once, each computing from what it saw: whoever stores last
    // checks that neither value moved meanwhile, so the window ends up following the values that stay.
    uint32_t startBits, endBits;
    // Reads both parameters, sets the window, and repeats if either parameter's bits changed in
    // the meantime.
    do
    {
        startBits = bitsOf (windowStartParameter[k]);
        endBits = bitsOf (windowEndParameter[k]);
        setWindow (k, windowFromParameters (std::bit_cast<float> (startBits), std::bit_cast<float> (endBits)));
    } while (startBits != bitsOf (windowStartParameter[k]) || endBits != bitsOf (windowEndParameter[k]));
}

void Engine::moveSoundingPhases (int picture, float phase) noexcept
{
    auto& jump = phaseJumps[picture == 0 ? 0 : 1];
    auto current = jump.load (relaxed);
    uint64_t next;
    // The high half's sequence number is raised on every call, so a jump to the same phase as
    // before is still seen as new.
    do
        next = ((current >> 32) + 1) << 32 | std::bit_cast<uint32_t> (phase);
    while (! jump.compare_exchange_weak (current, next, relaxed));
}

void Engine::applyPhaseJumps() noexcept
{
    for (int k = 0; k < 2; ++k)
    {
        const auto jump = phaseJumps[k].load (relaxed);
        const auto sequence = (uint32_t) (jump >> 32);
        // An unchanged sequence means no new jump; the first call raises the sequence from 0 to 1.
        if (sequence == appliedPhaseJumps[k])
            continue;
        appliedPhaseJumps[k] = sequence;
        const float phase = std::bit_cast<float> ((uint32_t) jump);
        // Only voices whose first or second envelope is above the floor jump; idle and
        // third-envelope-only voices keep their phases.
        for (auto& v : voices)
            if (v.envelopes[0].level > envelopeFloor || v.envelopes[1].level > envelopeFloor)
                v.phases[k] = phase;
    }
}

void Engine::snapSmoothedValues() noexcept
{
    // Runs on silent blocks, so the smoothed values start at their targets instead of gliding from
    // old state.
    smoothedValues.pitchBend = bendTarget;
    for (int k = 0; k < 3; ++k)
        smoothedValues.octaves[k] = derivedValues.octaveMultipliers[k].load (relaxed);
    smoothedValues.cutoff = derivedValues.cutoffTarget.load (relaxed);
    smoothedValues.resonance = derivedValues.resonanceTarget.load (relaxed);
}

void Engine::freeFinishedVoices() noexcept
{
    int count = numVoices;
    // Counts down from numVoices for each voice whose three envelopes are all at or below the
    // floor, including slots that were already free; activeVoices ends as the number still
    // sounding.
    for (int i = numVoices - 1; i >= 0; --i)
    {
        auto& v = voices[i];
        if (v.envelopes[0].level <= envelopeFloor && v.envelopes[1].level <= envelopeFloor
            && v.envelopes[2].level <= envelopeFloor)
        {
            for (auto& e : v.envelopes)
            {
                e.level = envelopeFloor;
                e.target = 0.0f;
            }
            v.note = Voice::freeSlot;
            --count;
        }
    }
    activeVoices = (int8_t) count;
}

void Engine::renderBlock (float* left, float* right, int numSamples) noexcept
{
    applyPhaseJumps();
    // An end marker after the last queued event ends the segment loop below.
    events[eventCount] = { endMarkerPosition, 0, 0 };

    // With no active voice and no event inside the block, it writes silence and snaps the smoothed
    // values.
    if (activeVoices <= 0 && events[0].position >= numSamples)
    {
        snapSmoothedValues();
        for (int i = 0; i < numSamples; ++i)
            left[i] = right[i] = 0.0f;
    }
    else
    {
        int position = 0;
        for (int i = 0; i <= eventCount; ++i)
        {
            // Example with a 64-sample block and events at 10 and 5: samples 0–10 render, the
            // first event is handled, then 5 is raised to 10, nothing renders and the second event
            // is handled.
            int until = events[i].position < numSamples ? events[i].position : numSamples;
            if (until < position) // a message earlier than one already handled is taken where the render stands
                until = position;
            renderSamples (left, right, position, until);
            position = until;
            // Stops once the block is filled or the end marker is reached, so the marker itself is
            // never handled as a note.
            if (position >= numSamples || i == eventCount)
                break;
            handleNoteEvent (events[i].note, events[i].velocity);
        }
        freeFinishedVoices();
    }

    // The queue is emptied for the next block's intake.
    eventCount = 0;
    events[0] = { endMarkerPosition, 0, 0 };
}
} // namespace tarnavel

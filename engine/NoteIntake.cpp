// MIDI intake and voice allocation: messages become note events; events start, retrigger, steal and release voices.
#include "Engine.h"

#include "SignalMath.h"

#include <cmath>

namespace tarnavel
{
namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
// The attack aims at 2.0; noteOn reads an envelope whose target is 2.0 as still in attack and
// never picks a voice as a steal candidate through such an envelope.
constexpr float attackTarget = 2.0f;
// Added to each envelope level when a voice starts, so a level of zero begins just above it.
constexpr float startBoost = 0.002f;
constexpr float allNotesOffCoefficient = 0.2f;
// sustain = second & 64, so controller values 64..127 give 64 (held) and 0..63 give 0 (released).
constexpr int32_t pedalDown = 64;
} // namespace

void Engine::beginBlock() noexcept
{
    eventCount = 0;
    // While no event has been appended, events[0] holds the end marker; the first appendEvent
    // overwrites it.
    events[0] = { endMarkerPosition, 0, 0 };
}

void Engine::appendEvent (int position, int32_t note, int32_t velocity) noexcept
{
    if (eventCount >= eventCapacity) // the list is full: further events of this block are dropped
        return;
    // Positions before the block start are clamped to sample 0.
    events[eventCount++] = { position < 0 ? 0 : position, note, velocity };
}

void Engine::handleMidiMessage (int samplePosition, const uint8_t* data, int size) noexcept
{
    if (data == nullptr || size < 1)
        return;

    const int status = data[0];
    // Data bytes (below 0x80) and system messages (0xF0 and up) are ignored.
    if (status < 0x80 || status >= 0xF0)
        return;

    const int32_t channel = channelFromParameter (parameter (Channel));
    // Channel 0 takes every channel; otherwise the low nibble must be channel - 1, e.g. channel 1
    // only takes status nibbles 0x?0.
    if (channel != 0 && (status & 0x0F) != channel - 1)
        return;

    if (size < 3) // every message the engine takes has two data bytes
        return;
    const int32_t first = data[1] & 0x7F;
    const int32_t second = data[2] & 0x7F;

    switch (status >> 4)
    {
        // A note on with velocity 0 is stored as velocity 0, which handleNoteEvent treats as a
        // note off.
        case 0x9: appendEvent (samplePosition, first, second); break;
        case 0x8: appendEvent (samplePosition, first, 0); break;
        case 0xB:
            if (first == 123)
                allNotesOff();
            else if (first == 64)
            {
                sustain = second & pedalDown;
                if (sustain == 0)
                    appendEvent (samplePosition, pedalReleaseNote, 0);
            }
            break;
        // Fourteen bits, 0..16383, with 8192 the centre.
        case 0xE: pitchBend (second * 128 + first); break;
        default: break;
    }
}

void Engine::allNotesOff() noexcept
{
    for (auto& v : voices)
        for (auto& e : v.envelopes)
        {
            e.coefficient = allNotesOffCoefficient;
            e.target = 0.0f;
        }
    sustain = 0;
}

void Engine::pitchBend (int32_t value) noexcept
{
    if (value == 8192)
    {
        bendTarget = 1.0f;
        return;
    }
    const int32_t distance = value - 8192;
    const double range = (double) derivedValues.pitchBendRange.load (relaxed);
    // Up and down use their own full distance, so 16383 and 0 both reach exactly the range: with a
    // range of 2, 16383 gives 2^(2 * 8191 / (12 * 8191)) = 2^(1/6).
    const double scale = distance > 0 ? 12.0 * 8191.0 : 12.0 * 8192.0;
    bendTarget = (float) std::pow (2.0, range * (double) distance / scale);
}

void Engine::handleNoteEvent (int32_t note, int32_t velocity) noexcept
{
    if (velocity > 0)
        noteOn (note, velocity);
    else
        noteOff (note);
}

void Engine::noteOn (int32_t note, int32_t velocity) noexcept
{
    float lowest = 100.0f;
    // If no envelope qualifies as a steal candidate, voice 0 is stolen.
    int candidate = 0;
    for (auto& v : voices)
    {
        // The scan stops at the first voice with this note or a free slot; only voices before it
        // are weighed for stealing.
        if (v.note == note || v.note == Voice::freeSlot)
        {
            // A voice that still carries the note is retriggered; one that faded out to the floor in this block
            // is not sounding any more, and is started like a free voice so that the note is heard.
            if (v.note == note && isSounding (v))
            {
                v.key = note;
                v.velocity = velocity;
                for (int k = 0; k < 3; ++k)
                {
                    v.envelopes[k].target = attackTarget;
                    v.envelopes[k].coefficient = derivedValues.envelopes[k].attack.load (relaxed);
                }
                return;
            }
            startVoice (v, note, velocity);
            return;
        }

        // The candidate is the voice holding the lowest level among all envelopes not in attack.
        for (const auto& e : v.envelopes)
            if (e.target < attackTarget && e.level < lowest)
            {
                candidate = (int) (&v - voices);
                lowest = e.level;
            }
    }
    startVoice (voices[candidate], note, velocity);
}

void Engine::startVoice (Voice& v, int32_t note, int32_t velocity) noexcept
{
    // Picture phases begin at their window starts, scaled to table positions.
    v.phases[0] = parameter (windowStartParameter[0]) * markerScale;
    v.phases[1] = parameter (windowStartParameter[1]) * markerScale;
    v.phases[2] = 0.0f;
    v.glideMarker = Voice::noGlide;
    v.key = note;
    v.note = note;
    v.velocity = velocity;
    for (int k = 0; k < 3; ++k)
    {
        auto& e = v.envelopes[k];
        e.level = e.level + startBoost;
        e.target = attackTarget;
        e.coefficient = derivedValues.envelopes[k].attack.load (relaxed);
    }
}

void Engine::noteOff (int32_t note) noexcept
{
    for (auto& v : voices)
    {
        // key, not note, is matched: once a voice is released or held by the pedal its key no
        // longer equals a note, so later note offs skip it.
        if (v.key != note)
            continue;
        if (sustain == 0)
        {
            for (int k = 0; k < 3; ++k)
            {
                v.envelopes[k].target = 0.0f;
                v.envelopes[k].coefficient = derivedValues.envelopes[k].release.load (relaxed);
            }
            v.key = Voice::released;
            v.glideMarker = Voice::noGlide;
        }
        else
            v.key = Voice::pedalHeld;
    }
}
} // namespace tarnavel

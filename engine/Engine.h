#pragma once

#include "DerivedParameters.h"
#include "LaneWidth.h"
#include "Parameters.h"
#include "Voice.h"
#include "WaveTables.h"
#include "WindowRule.h"

#include <atomic>
#include <cstdint>

// The synthesis engine: everything the block callback touches, held by value, allocated once.
// Plain C++ with no framework dependency; the processor embeds one and forwards to it.
namespace tarnavel
{
constexpr int tableSize = 65536;
constexpr int32_t lastSampleIndex = tableSize - 1;

// Brightness, hue and saturation tables of one picture, each entry one aligned 32-bit float.
struct PictureTables
{
    std::atomic<float> brightness[tableSize];
    std::atomic<float> hue[tableSize];
    std::atomic<float> saturation[tableSize];
};

// DC blocker of one output side.
struct DcBlocker
{
    float previousInput = 0.0f;
    float previousOutput = 0.0f;
};

// The six values that follow their targets by a one-pole lag of 2000 samples.
struct SmoothedValues
{
    float pitchBend = 0.0f;
    float octaves[3] {};
    float cutoff = 12500.0f;
    float resonance = 0.2f;
};

class Engine
{
public:
    Engine() noexcept;

    // prepareToPlay: stores the rate, derives the envelope coefficients again at it, resets the voices and the
    // DC blockers, recomputes the filter coefficients.
    void prepare (double sampleRate, int maximumBlockSize) noexcept;
    // releaseResources: clears filter and feedback state.
    void release() noexcept;

    // Host values, exactly as last set.
    float parameter (int index) const noexcept { return parameterValues[index].load (std::memory_order_relaxed); }
    void storeParameter (int index, float value) noexcept
    {
        parameterValues[index].store (value, std::memory_order_relaxed);
    }
    // Recomputes the derived engine value of a parameter from x at the current sample rate.
    void deriveParameter (int index, float x) noexcept;

    DerivedParameters& derived() noexcept { return derivedValues; }
    const DerivedParameters& derived() const noexcept { return derivedValues; }

    float sampleRate() const noexcept { return currentSampleRate.load (std::memory_order_relaxed); }
    double inverseSampleRate() const noexcept { return currentInverseSampleRate.load (std::memory_order_relaxed); }

    // Block callback: beginBlock, the intake of each MIDI message in buffer order, then renderBlock.
    void beginBlock() noexcept;
    void handleMidiMessage (int samplePosition, const uint8_t* data, int size) noexcept;
    void renderBlock (float* left, float* right, int numSamples) noexcept;

    // The tables the oscillators read. Each picture has a second set beside them: whole-picture changes are
    // converted into that one off the audio thread, and made live in one step (publishSpareTables).
    PictureTables& pictureTables (int picture) noexcept { return tables[pictureIndex (picture)][live (picture)]; }
    const PictureTables& pictureTables (int picture) const noexcept
    {
        return tables[pictureIndex (picture)][live (picture)];
    }
    PictureTables& spareTables (int picture) noexcept { return tables[pictureIndex (picture)][1 - live (picture)]; }
    // Swaps the two sets of a picture. The caller holds the host's callback lock, so that no block is reading
    // the old set, which the next conversion into the spare set rewrites.
    void publishSpareTables (int picture) noexcept
    {
        liveTables[pictureIndex (picture)].store (1 - live (picture), std::memory_order_relaxed);
    }

    // Window bounds of oscillators 1 and 2 (picture 0 and 1). Start and end are stored together, so a reader
    // never pairs the start of one window with the end of another.
    WindowBounds window (int picture) const noexcept;
    int32_t windowStart (int picture) const noexcept { return window (picture).start; }
    int32_t windowEnd (int picture) const noexcept { return window (picture).end; }
    void setWindow (int picture, WindowBounds bounds) noexcept;
    void setWindowStart (int picture, int32_t start) noexcept;
    void setWindowEnd (int picture, int32_t end) noexcept;
    // Sets the picture's window from its start and end parameters as they are now (WindowRule.h).
    void followWindowParameters (int picture) noexcept;

    // Moving a start marker: every voice whose envelope 1 or 2 sounds jumps to the new start. May be called
    // from any thread; the audio thread applies the jump before it renders its next block.
    void moveSoundingPhases (int picture, float phase) noexcept;

    // The lanes five or six sounding voices run in; chosenLaneWidth() at construction. Asking for eight where the
    // processor lacks them keeps four. For benchmarks and tests that run both in one process.
    LaneWidth laneWidth() const noexcept { return lanesInUse; }
    void useLaneWidth (LaneWidth width) noexcept
    {
        lanesInUse = width == LaneWidth::eight && eightLanesSupported() ? LaneWidth::eight : LaneWidth::four;
    }

    // Read-only views of the engine state, for tests and tools.
    const Voice& voice (int index) const noexcept { return voices[index]; }
    const LadderState& ladder (int index) const noexcept { return ladders[index]; }
    float feedbackMemory (int oscillator, int voiceIndex) const noexcept
    {
        return feedback[oscillator == 0 ? 0 : 1][voiceIndex];
    }
    const SmoothedValues& smoothed() const noexcept { return smoothedValues; }
    float pitchBendTarget() const noexcept { return bendTarget; }
    int32_t sustainFlag() const noexcept { return sustain; }
    int activeVoiceCount() const noexcept { return activeVoices; }
    int pendingEventCount() const noexcept { return eventCount; }
    const NoteEvent& pendingEvent (int index) const noexcept { return events[index]; }
    const DcBlocker& dcBlocker (int side) const noexcept { return dcBlockers[side == 0 ? 0 : 1]; }
    float dcCoefficient() const noexcept { return dcFeedback; }
    float phaseIncrementPerHertz() const noexcept { return tableStep; }
    double noteFrequency (int note) const noexcept { return noteFrequencies[note]; }
    const BasicWaveTables& basicTables() const noexcept { return basicWaves; }

private:
    std::atomic<float> parameterValues[numParameters] {};
    DerivedParameters derivedValues;
    std::atomic<float> currentSampleRate { 44100.0f };
    std::atomic<double> currentInverseSampleRate { 1.0 / 44100.0 };
    // Per picture: the start in the low 32 bits, the end in the high 32 bits.
    std::atomic<uint64_t> windows[2] { { (uint64_t) lastSampleIndex << 32 }, { (uint64_t) lastSampleIndex << 32 } };
    // A marker jump: the sequence number in the high half, the float bits of the new phase in the low half.
    std::atomic<uint64_t> phaseJumps[2] { { 0 }, { 0 } };
    uint32_t appliedPhaseJumps[2] {};

    Voice voices[numVoices];
    LadderState ladders[numVoices];
    float feedback[2][numVoices] {};
    NoteEvent events[eventCapacity + 1];
    int eventCount = 0;
    int8_t activeVoices = 0;
    int32_t sustain = 0;
    float bendTarget = 1.0f;
    SmoothedValues smoothedValues;
    LadderCoefficients preparedCoefficients;
    DcBlocker dcBlockers[2];
    float dcFeedback = 1.0f - 126.0f / 44100.0f;
    float tableStep = (float) (65536.0 * (1.0 / 44100.0));
    float noteIncrements[numNotes] {};
    double noteFrequencies[numNotes] {};

    LaneWidth lanesInUse = chosenLaneWidth();

    BasicWaveTables basicWaves;
    PictureTables tables[2][2] {}; // per picture: two sets, one of them live
    std::atomic<int> liveTables[2] { { 0 }, { 0 } };

    static int pictureIndex (int picture) noexcept { return picture == 0 ? 0 : 1; }
    int live (int picture) const noexcept
    {
        return liveTables[pictureIndex (picture)].load (std::memory_order_relaxed);
    }

    void resetVoices() noexcept;
    void computeNoteIncrements() noexcept;
    void applyPhaseJumps() noexcept;
    void snapSmoothedValues() noexcept;
    void freeFinishedVoices() noexcept;

    // Note events, at their sample position in the render.
    void handleNoteEvent (int32_t note, int32_t velocity) noexcept;
    void noteOn (int32_t note, int32_t velocity) noexcept;
    void noteOff (int32_t note) noexcept;
    void startVoice (Voice& voice, int32_t note, int32_t velocity) noexcept;
    void allNotesOff() noexcept;
    void pitchBend (int32_t value) noexcept;
    void appendEvent (int position, int32_t note, int32_t velocity) noexcept;

    // Renders samples [from, to) of the block.
    void renderSamples (float* left, float* right, int from, int to) noexcept;
};

inline bool isSounding (const Voice& voice) noexcept
{
    return voice.envelopes[0].level > 0.001f || voice.envelopes[1].level > 0.001f || voice.envelopes[2].level > 0.001f;
}
} // namespace tarnavel

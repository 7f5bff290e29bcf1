#pragma once

#include <array>
#include <cstdint>
#include <string>

// The 49 host parameters: the one table every part of the instrument reads.
namespace tarnavel
{
enum ParameterIndex : int
{
    Osc1Attack, Osc1Decay, Osc1Sustain, Osc1Release,
    Osc2Attack, Osc2Decay, Osc2Sustain, Osc2Release,
    Osc3Attack, Osc3Decay, Osc3Sustain, Osc3Release,
    PBRange,
    Osc1Octave, Osc2Octave, Osc3Octave,
    ModOscMix, Volume, Channel,
    Osc1Start, Osc2Start, Osc1End, Osc2End,
    Osc1Midi, Osc2Midi, Osc3Midi,
    Glide,
    SatAM, HuePM, LumFM, LumBitwiseAND, SatBitwiseOR, HueBitwiseXOR,
    ImageToFilter,
    Osc1Feedback, Osc2Feedback,
    Cutoff, Resonance,
    Osc3Waveform,
    ModAM, ModPM, ModFM, ModBitwiseAND, ModBitwiseOR, ModBitwiseXOR,
    ModToOsc3, Osc3ModMix, Osc1ModLevel, Stereo,
    numParameters
};

static_assert (numParameters == 49);

struct ParameterInfo
{
    const char* hostName;     // what hosts see; empty for the six oscillator-3 modulation amounts
    const char* internalName; // the name the system itself uses (equal to hostName where that is set)
    float defaultValue;       // the float nearest to the decimal default
};

extern const std::array<ParameterInfo, numParameters> parameterTable;

constexpr bool isValidParameterIndex (int index) noexcept { return index >= 0 && index < numParameters; }

// The host-visible name; empty outside 0..48.
const char* parameterName (int index) noexcept;

// The display text: only Channel has one ("Any", "1" .. "16"); every other index gives "".
std::string parameterText (int index, float value);

// Index of a parameter by its internal or host name, or -1.
int findParameter (const std::string& name) noexcept;

// Round half to even, as the derived values and the channel filter need it.
int32_t roundHalfToEven (float value) noexcept;

// The engine channel (0 = any, 1..16) for a Channel parameter value.
int32_t channelFromParameter (float value) noexcept;
} // namespace tarnavel

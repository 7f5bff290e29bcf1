#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The 49 host parameters: the one table every part of the instrument reads. The wrappers, the processor, the
// saved state, the renderer and the editor take each parameter's facts from here and know none of their own.
namespace tarnavel
{
enum ParameterIndex : int
{
    Osc1Attack,
    Osc1Decay,
    Osc1Sustain,
    Osc1Release,
    Osc2Attack,
    Osc2Decay,
    Osc2Sustain,
    Osc2Release,
    Osc3Attack,
    Osc3Decay,
    Osc3Sustain,
    Osc3Release,
    PBRange,
    Osc1Octave,
    Osc2Octave,
    Osc3Octave,
    ModOscMix,
    Volume,
    Channel,
    Osc1Start,
    Osc2Start,
    Osc1End,
    Osc2End,
    Osc1Midi,
    Osc2Midi,
    Osc3Midi,
    Glide,
    SatAM,
    HuePM,
    LumFM,
    LumBitwiseAND,
    SatBitwiseOR,
    HueBitwiseXOR,
    ImageToFilter,
    Osc1Feedback,
    Osc2Feedback,
    Cutoff,
    Resonance,
    Osc3Waveform,
    ModAM,
    ModPM,
    ModFM,
    ModBitwiseAND,
    ModBitwiseOR,
    ModBitwiseXOR,
    ModToOsc3,
    Osc3ModMix,
    Osc1ModLevel,
    Stereo,
    numParameters
};

static_assert (numParameters == 49);

// The engine value a parameter sets when it changes (engine/DerivedParameters.cpp holds the formulas);
// `none` is read as it is where it is used.
enum class Derivation : uint8_t
{
    none,
    attack,
    decay,
    sustain,
    release,        // a stage of envelope `slot`
    pitchBendRange, // semitones: the shown value rounded
    octave,         // the frequency multiplier of oscillator `slot`
    glide,
    cutoff,
    resonance,
    osc3Wave,
    windowStart,
    windowEnd, // the window of picture `slot`
};

// Whether a derived value is per sample, and so derived again at a new sample rate.
constexpr bool dependsOnSampleRate (Derivation d) noexcept
{
    return d == Derivation::attack || d == Derivation::decay || d == Derivation::release;
}

// How a value reads as text for hosts: a plain number, or the MIDI channel ("Any", "1" .. "16").
enum class TextForm : uint8_t
{
    number,
    channel
};

// How the editor shows a value: the value times the scale. The pitch-bend range shows semitones; the picture
// markers show the table position 0..65535 of a start or end value.
inline constexpr float pitchBendScale = 24.0f;
inline constexpr float markerScale = 65535.0f;

struct ParameterInfo
{
    int index;
    const char* hostName;     // what VST2 hosts see; empty for the six oscillator-3 modulation amounts
    const char* internalName; // the name the system itself uses and other formats show (equal to hostName where set)
    float defaultValue;       // the float nearest to the decimal default
    Derivation derivation;
    int slot; // the envelope, oscillator or picture (0..2) of the derivation
    TextForm text;
    const char* stateKey; // the attribute that holds the value in a saved state
    float displayScale;   // what the editor shows is value x displayScale
};

inline constexpr std::array<ParameterInfo, numParameters> parameterTable { {
    { Osc1Attack, "Osc1Attack", "Osc1Attack", 0.01f, Derivation::attack, 0, TextForm::number, "0", 1.0f },
    { Osc1Decay, "Osc1Decay", "Osc1Decay", 0.01f, Derivation::decay, 0, TextForm::number, "1", 1.0f },
    { Osc1Sustain, "Osc1Sustain", "Osc1Sustain", 1.0f, Derivation::sustain, 0, TextForm::number, "2", 1.0f },
    { Osc1Release, "Osc1Release", "Osc1Release", 0.01f, Derivation::release, 0, TextForm::number, "3", 1.0f },
    { Osc2Attack, "Osc2Attack", "Osc2Attack", 0.01f, Derivation::attack, 1, TextForm::number, "4", 1.0f },
    { Osc2Decay, "Osc2Decay", "Osc2Decay", 0.01f, Derivation::decay, 1, TextForm::number, "5", 1.0f },
    { Osc2Sustain, "Osc2Sustain", "Osc2Sustain", 1.0f, Derivation::sustain, 1, TextForm::number, "6", 1.0f },
    { Osc2Release, "Osc2Release", "Osc2Release", 0.01f, Derivation::release, 1, TextForm::number, "7", 1.0f },
    { Osc3Attack, "Osc3Attack", "Osc3Attack", 0.01f, Derivation::attack, 2, TextForm::number, "8", 1.0f },
    { Osc3Decay, "Osc3Decay", "Osc3Decay", 0.01f, Derivation::decay, 2, TextForm::number, "9", 1.0f },
    { Osc3Sustain, "Osc3Sustain", "Osc3Sustain", 1.0f, Derivation::sustain, 2, TextForm::number, "10", 1.0f },
    { Osc3Release, "Osc3Release", "Osc3Release", 0.01f, Derivation::release, 2, TextForm::number, "11", 1.0f },
    { PBRange, "PBRange", "PBRange", 0.0834f, Derivation::pitchBendRange, 0, TextForm::number, "12", pitchBendScale },
    { Osc1Octave, "Osc1Octave", "Osc1Octave", 0.0f, Derivation::octave, 0, TextForm::number, "13", 1.0f },
    { Osc2Octave, "Osc2Octave", "Osc2Octave", 0.5f, Derivation::octave, 1, TextForm::number, "14", 1.0f },
    { Osc3Octave, "Osc3Octave", "Osc3Octave", 0.5f, Derivation::octave, 2, TextForm::number, "15", 1.0f },
    { ModOscMix, "ModOscMix", "ModOscMix", 0.5f, Derivation::none, 0, TextForm::number, "16", 1.0f },
    { Volume, "Volume", "Volume", 0.5f, Derivation::none, 0, TextForm::number, "17", 1.0f },
    { Channel, "Channel", "Channel", 0.0f, Derivation::none, 0, TextForm::channel, "18", 1.0f },
    { Osc1Start, "Osc1Start", "Osc1Start", 0.0f, Derivation::windowStart, 0, TextForm::number, "19", markerScale },
    { Osc2Start, "Osc2Start", "Osc2Start", 0.0f, Derivation::windowStart, 1, TextForm::number, "20", markerScale },
    { Osc1End, "Osc1End", "Osc1End", 1.0f, Derivation::windowEnd, 0, TextForm::number, "21", markerScale },
    { Osc2End, "Osc2End", "Osc2End", 1.0f, Derivation::windowEnd, 1, TextForm::number, "22", markerScale },
    { Osc1Midi, "Osc1Midi", "Osc1Midi", 1.0f, Derivation::none, 0, TextForm::number, "23", 1.0f },
    { Osc2Midi, "Osc2Midi", "Osc2Midi", 1.0f, Derivation::none, 0, TextForm::number, "24", 1.0f },
    { Osc3Midi, "Osc3Midi", "Osc3Midi", 1.0f, Derivation::none, 0, TextForm::number, "25", 1.0f },
    { Glide, "Glide", "Glide", 0.0f, Derivation::glide, 0, TextForm::number, "26", 1.0f },
    { SatAM, "SatAM", "SatAM", 0.0f, Derivation::none, 0, TextForm::number, "27", 1.0f },
    { HuePM, "HuePM", "HuePM", 0.0f, Derivation::none, 0, TextForm::number, "28", 1.0f },
    { LumFM, "LumFM", "LumFM", 0.0f, Derivation::none, 0, TextForm::number, "29", 1.0f },
    { LumBitwiseAND, "LumBitwiseAND", "LumBitwiseAND", 0.0f, Derivation::none, 0, TextForm::number, "30", 1.0f },
    { SatBitwiseOR, "SatBitwiseOR", "SatBitwiseOR", 0.0f, Derivation::none, 0, TextForm::number, "31", 1.0f },
    { HueBitwiseXOR, "HueBitwiseXOR", "HueBitwiseXOR", 0.0f, Derivation::none, 0, TextForm::number, "32", 1.0f },
    { ImageToFilter, "ImageToFilter", "ImageToFilter", 0.0f, Derivation::none, 0, TextForm::number, "33", 1.0f },
    { Osc1Feedback, "Osc1Feedback", "Osc1Feedback", 0.0f, Derivation::none, 0, TextForm::number, "34", 1.0f },
    { Osc2Feedback, "Osc2Feedback", "Osc2Feedback", 0.0f, Derivation::none, 0, TextForm::number, "35", 1.0f },
    { Cutoff, "Cutoff", "Cutoff", 1.0f, Derivation::cutoff, 0, TextForm::number, "36", 1.0f },
    { Resonance, "Resonance", "Resonance", 0.0f, Derivation::resonance, 0, TextForm::number, "37", 1.0f },
    { Osc3Waveform, "Osc3Waveform", "Osc3Waveform", 0.0f, Derivation::osc3Wave, 0, TextForm::number, "38", 1.0f },
    { ModAM, "", "ModAM", 0.0f, Derivation::none, 0, TextForm::number, "39", 1.0f },
    { ModPM, "", "ModPM", 0.0f, Derivation::none, 0, TextForm::number, "40", 1.0f },
    { ModFM, "", "ModFM", 0.0f, Derivation::none, 0, TextForm::number, "41", 1.0f },
    { ModBitwiseAND, "", "ModBitwiseAND", 0.0f, Derivation::none, 0, TextForm::number, "42", 1.0f },
    { ModBitwiseOR, "", "ModBitwiseOR", 0.0f, Derivation::none, 0, TextForm::number, "43", 1.0f },
    { ModBitwiseXOR, "", "ModBitwiseXOR", 0.0f, Derivation::none, 0, TextForm::number, "44", 1.0f },
    { ModToOsc3, "ModToOsc3", "ModToOsc3", 0.0f, Derivation::none, 0, TextForm::number, "45", 1.0f },
    { Osc3ModMix, "Osc3ModMix", "Osc3ModMix", 0.0f, Derivation::none, 0, TextForm::number, "46", 1.0f },
    { Osc1ModLevel, "Osc1ModLevel", "Osc1ModLevel", 1.0f, Derivation::none, 0, TextForm::number, "47", 1.0f },
    { Stereo, "Stereo", "Stereo", 0.5f, Derivation::none, 0, TextForm::number, "48", 1.0f },
} };

constexpr bool isValidParameterIndex (int index) noexcept { return index >= 0 && index < numParameters; }

constexpr bool tableIsInIndexOrder() noexcept
{
    for (int i = 0; i < numParameters; ++i)
        if (parameterTable[(size_t) i].index != i)
            return false;
    return true;
}
static_assert (tableIsInIndexOrder());

// The parameter with the given derivation for the given slot, or -1.
constexpr int findDerivedParameter (Derivation derivation, int slot) noexcept
{
    for (const auto& info : parameterTable)
        if (info.derivation == derivation && info.slot == slot)
            return info.index;
    return -1;
}

// The host-visible name; empty outside 0..48.
const char* parameterName (int index) noexcept;

// The display text: only the channel has one ("Any", "1" .. "16"); every other index gives "".
std::string parameterText (int index, float value);

// The value of a parameter's own text ("Any" or a channel number for the channel); nothing for a parameter
// whose text is a plain number, which the caller reads as every other number.
std::optional<float> parameterValueFromText (int index, std::string_view text) noexcept;

// Index of a parameter by its internal or host name, or -1.
int findParameter (const std::string& name) noexcept;

// Round half to even, as the derived values and the channel filter need it.
int32_t roundHalfToEven (float value) noexcept;

// The engine channel (0 = any, 1..16) for a Channel parameter value.
int32_t channelFromParameter (float value) noexcept;
} // namespace tarnavel

#include "Parameters.h"

#include <cmath>
#include <cstdint>

namespace tarnavel
{
const std::array<ParameterInfo, numParameters> parameterTable { {
    { "Osc1Attack", "Osc1Attack", 0.01f },
    { "Osc1Decay", "Osc1Decay", 0.01f },
    { "Osc1Sustain", "Osc1Sustain", 1.0f },
    { "Osc1Release", "Osc1Release", 0.01f },
    { "Osc2Attack", "Osc2Attack", 0.01f },
    { "Osc2Decay", "Osc2Decay", 0.01f },
    { "Osc2Sustain", "Osc2Sustain", 1.0f },
    { "Osc2Release", "Osc2Release", 0.01f },
    { "Osc3Attack", "Osc3Attack", 0.01f },
    { "Osc3Decay", "Osc3Decay", 0.01f },
    { "Osc3Sustain", "Osc3Sustain", 1.0f },
    { "Osc3Release", "Osc3Release", 0.01f },
    { "PBRange", "PBRange", 0.0834f },
    { "Osc1Octave", "Osc1Octave", 0.0f },
    { "Osc2Octave", "Osc2Octave", 0.5f },
    { "Osc3Octave", "Osc3Octave", 0.5f },
    { "ModOscMix", "ModOscMix", 0.5f },
    { "Volume", "Volume", 0.5f },
    { "Channel", "Channel", 0.0f },
    { "Osc1Start", "Osc1Start", 0.0f },
    { "Osc2Start", "Osc2Start", 0.0f },
    { "Osc1End", "Osc1End", 1.0f },
    { "Osc2End", "Osc2End", 1.0f },
    { "Osc1Midi", "Osc1Midi", 1.0f },
    { "Osc2Midi", "Osc2Midi", 1.0f },
    { "Osc3Midi", "Osc3Midi", 1.0f },
    { "Glide", "Glide", 0.0f },
    { "SatAM", "SatAM", 0.0f },
    { "HuePM", "HuePM", 0.0f },
    { "LumFM", "LumFM", 0.0f },
    { "LumBitwiseAND", "LumBitwiseAND", 0.0f },
    { "SatBitwiseOR", "SatBitwiseOR", 0.0f },
    { "HueBitwiseXOR", "HueBitwiseXOR", 0.0f },
    { "ImageToFilter", "ImageToFilter", 0.0f },
    { "Osc1Feedback", "Osc1Feedback", 0.0f },
    { "Osc2Feedback", "Osc2Feedback", 0.0f },
    { "Cutoff", "Cutoff", 1.0f },
    { "Resonance", "Resonance", 0.0f },
    { "Osc3Waveform", "Osc3Waveform", 0.0f },
    { "", "ModAM", 0.0f },
    { "", "ModPM", 0.0f },
    { "", "ModFM", 0.0f },
    { "", "ModBitwiseAND", 0.0f },
    { "", "ModBitwiseOR", 0.0f },
    { "", "ModBitwiseXOR", 0.0f },
    { "ModToOsc3", "ModToOsc3", 0.0f },
    { "Osc3ModMix", "Osc3ModMix", 0.0f },
    { "Osc1ModLevel", "Osc1ModLevel", 1.0f },
    { "Stereo", "Stereo", 0.5f },
} };

const char* parameterName (int index) noexcept
{
    return isValidParameterIndex (index) ? parameterTable[(size_t) index].hostName : "";
}

int32_t roundHalfToEven (float value) noexcept
{
    // nearbyint rounds ties to even in the default rounding mode; values beyond int32 saturate, NaN gives 0
    if (! (value == value))
        return 0;
    const auto rounded = std::nearbyint ((double) value);
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    return (int32_t) rounded;
}

int32_t channelFromParameter (float value) noexcept
{
    return roundHalfToEven (value * 16.0f);
}

std::string parameterText (int index, float value)
{
    if (index != Channel)
        return {};

    const auto channel = channelFromParameter (value);
    return channel == 0 ? std::string ("Any") : std::to_string (channel);
}

int findParameter (const std::string& name) noexcept
{
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& info = parameterTable[(size_t) i];
        if (name == info.internalName || (info.hostName[0] != 0 && name == info.hostName))
            return i;
    }
    return -1;
}
} // namespace tarnavel

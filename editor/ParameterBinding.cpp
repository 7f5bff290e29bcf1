/*
 * Looks up each parameter's control name and display scale in the engine's parameter table, and
 * converts values between host form and shown form with that scale. An invalid index gives an
 * empty name and a scale of 1, so the conversions then pass the value through unchanged.
 */
#include "ParameterBinding.h"

#include "engine/Parameters.h"

namespace parameter_display
{
using namespace tarnavel;

juce::String controlName (int parameter)
{
    return isValidParameterIndex (parameter) ? juce::String (parameterTable[(size_t) parameter].internalName)
                                             : juce::String();
}

double scale (int parameter)
{
    return isValidParameterIndex (parameter) ? (double) parameterTable[(size_t) parameter].displayScale : 1.0;
}

double shownValue (int parameter, float hostValue) { return (double) hostValue * scale (parameter); }

// The inverse of shownValue. Example: with a scale of 24, a shown 12 becomes a host value of 0.5.
float hostValue (int parameter, double shownValue) { return (float) (shownValue / scale (parameter)); }

float markerHostValue (int parameter, int sampleIndex) { return (float) sampleIndex / (float) scale (parameter); }
} // namespace parameter_display

#include "TarnavelParameter.h"

#include "ParameterValue.h"
#include "TarnavelPlugin.h"
#include "engine/Parameters.h"

TarnavelParameter::TarnavelParameter (TarnavelPlugin& owner, int index)
    : juce::AudioProcessorParameterWithID (tarnavel::parameterTable[(size_t) index].internalName,
                                           tarnavel::parameterTable[(size_t) index].hostName),
      plugin (owner),
      parameterIndex (index)
{
}

float TarnavelParameter::getValue() const { return plugin.getEngine().parameter (parameterIndex); }

void TarnavelParameter::setValue (float newValue) { plugin.setParameter (parameterIndex, newValue); }

float TarnavelParameter::getDefaultValue() const
{
    return tarnavel::parameterTable[(size_t) parameterIndex].defaultValue;
}

juce::String TarnavelParameter::getName (int maximumStringLength) const
{
    // VST2 hosts see the table's host names, where six are empty, as they always have (hosts may match them);
    // every other format names those six as the system does, so that no row of a host's list is blank.
    const auto& info = tarnavel::parameterTable[(size_t) parameterIndex];
    const auto* name = plugin.wrapperType == juce::AudioProcessor::wrapperType_VST ? info.hostName : info.internalName;
    return juce::String (name).substring (0, maximumStringLength);
}

juce::String TarnavelParameter::getText (float value, int maximumStringLength) const
{
    return juce::String (tarnavel::parameterText (parameterIndex, value)).substring (0, maximumStringLength);
}

float TarnavelParameter::getValueForText (const juce::String& text) const
{
    // A parameter with text of its own reads it back; every other text is a plain number. Typed text that is
    // out of range gives the nearest end; text that is no finite number keeps the value.
    const auto typed = tarnavel::parameterValueFromText (parameterIndex, text.toStdString());
    return tarnavel::acceptedParameterValue (typed ? *typed : text.getFloatValue()).value_or (getValue());
}

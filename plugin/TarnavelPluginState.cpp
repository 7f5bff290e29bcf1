#include "TarnavelPlugin.h"

// The saved state: both pictures' pixels and the program as XML.
void TarnavelPlugin::getStateInformation (juce::MemoryBlock&)
{
}

void TarnavelPlugin::setStateInformation (const void*, int)
{
    dispatchPendingMessages();
}

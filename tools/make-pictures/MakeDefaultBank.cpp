// Writes default.fxb into the TVLImages folder beside this program: the bank of a new instance's state, with the
// pictures its program loads from that folder. A new instance that reads it starts exactly as one without it.

#include "plugin/StateCodec.h"
#include "plugin/TarnavelPlugin.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <memory>

int main()
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const auto file = tarnavel::state::defaultBankFile (juce::File (TarnavelPlugin::picturesFolderBesideModule()));
    // The instance written must start from its program alone, not from an earlier build's bank.
    if (! file.deleteFile())
    {
        std::cerr << "tarnavel-make-default-bank: cannot replace " << file.getFullPathName() << "\n";
        return 1;
    }

    const auto plugin = std::make_unique<TarnavelPlugin>(); // larger than a Windows thread's stack
    const auto bank = tarnavel::state::bankFile (*plugin);
    if (! file.replaceWithData (bank.getData(), bank.getSize()))
    {
        std::cerr << "tarnavel-make-default-bank: cannot write " << file.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}

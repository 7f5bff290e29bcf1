#pragma once

#include <juce_core/juce_core.h>

class TarnavelPlugin;

// The saved state: the two pictures' pixels, then the program as one XML element in a binary block. Also
// reads the older XML form of the state, and the bank file default.fxb a processor starts from.
namespace tarnavel::state
{
// Bank (fxb) and program (fxp) files hold the state after a header that ends with the chunk's size.
constexpr size_t bankHeaderSize = 160;
constexpr size_t programHeaderSize = 60;

void write (TarnavelPlugin& plugin, juce::MemoryBlock& destData);

// Bad or short data changes nothing it cannot read.
void read (TarnavelPlugin& plugin, const void* data, int sizeInBytes);

// Restores the state in the bank file default.fxb of the folder, if there is one.
void readDefaultBank (TarnavelPlugin& plugin, const juce::File& folder);

// The state as a bank file with an opaque chunk, as a host saves one: what the build ships as default.fxb.
juce::MemoryBlock bankFile (TarnavelPlugin& plugin);
juce::File defaultBankFile (const juce::File& folder);
} // namespace tarnavel::state

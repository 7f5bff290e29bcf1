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
// State files (default.fxb, the banks and programs dropped on the editor, the renderer's --state) larger than
// this are refused unread: a state of two pictures and its XML takes well under 1 MB.
constexpr int64_t maximumStateFileBytes = int64_t { 16 } << 20;

void write (TarnavelPlugin& plugin, juce::MemoryBlock& destData);

// Bad or short data changes nothing it cannot read.
void read (TarnavelPlugin& plugin, const void* data, int sizeInBytes);

// Whether read finds something to apply in the bytes: a picture part of known kinds, or an XML block holding
// an element of either form.
bool holdsState (const void* data, size_t size);

// The state a bank, program or raw state file holds after its header of headerSize bytes. Fails, phrased to follow
// the file's name, for a file that is missing, unreadable, past maximumStateFileBytes or shorter than its header.
juce::Result readStateFile (const juce::File& file, size_t headerSize, juce::MemoryBlock& state);

// Restores the state in the bank file default.fxb of the folder, if there is one.
void readDefaultBank (TarnavelPlugin& plugin, const juce::File& folder);

// The state as a bank file with an opaque chunk, as a host saves one: what the build ships as default.fxb.
juce::MemoryBlock bankFile (TarnavelPlugin& plugin);
juce::File defaultBankFile (const juce::File& folder);
} // namespace tarnavel::state

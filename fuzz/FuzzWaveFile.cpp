#include "FuzzSupport.h"

// Arbitrary bytes as a wave file loaded into a picture.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& plugin = fuzzsupport::plugin();
    plugin.loadWaveFile ((int) (size & 1), fuzzsupport::writeScratchFile ("input.wav", data, size));
    return 0;
}

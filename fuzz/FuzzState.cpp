#include "FuzzSupport.h"

// Arbitrary bytes as a saved state.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzzsupport::plugin().setStateInformation (data, (int) size);
    return 0;
}

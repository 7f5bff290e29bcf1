#pragma once

// Our VST 2.4 interface layer under the namespace the framework's VST wrapper gives it, so that our own
// code and the wrapper name the same types.
namespace Vst2
{
#include "VstInterface.h"
}

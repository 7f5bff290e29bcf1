// The include name the framework's VST wrapper asks for; our own interface layer stands behind it.
#include "../../../VstInterface.h"

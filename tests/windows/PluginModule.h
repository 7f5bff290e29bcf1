#pragma once

#include "plugin/vst2/Vst2.h"

#include <string>
#include <vector>

// The plug-in module as a host loads it: LoadLibrary on Windows, dlopen elsewhere.
namespace checkhost
{
using EntryPoint = Vst2::AEffect* (*) (Vst2::audioMasterCallback);

// Loads the module (it stays loaded) and finds VSTPluginMain; null when either fails.
EntryPoint loadEntry (const std::string& modulePath);

// Windows only: the names the loaded module exports, and a string of its version resource ("" if missing).
std::vector<std::string> exportedNames (const std::string& modulePath);
std::string versionString (const std::string& modulePath, const char* key);
// The fixed file and product versions of the version resource as four numbers each, e.g. 2.1.1.0.
std::vector<int> fixedVersions (const std::string& modulePath);
} // namespace checkhost

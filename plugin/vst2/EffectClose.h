#pragma once

#include "Vst2.h"

namespace tarnavel::vst2
{
// Counts an effect the entry point handed to a host.
void noteEffectCreated() noexcept;

// Passes effClose to the framework's dispatcher with the host's thread driving the framework's message loop,
// as the framework's own editor requests do: an editor still open is deleted while the framework's message
// thread is stopped rather than while it paints that editor, and the last effect shuts the framework down
// on the host's thread once the framework's message thread has ended.
Vst2::VstIntPtr closeEffect (Vst2::AEffectDispatcherProc frameworkDispatcher, Vst2::AEffect* effect);
} // namespace tarnavel::vst2

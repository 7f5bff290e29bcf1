#pragma once

#include "Vst2.h"

namespace tarnavel::vst2
{
// Windows only. The framework's window code asks DXGI for the display adapters and their outputs when one of
// its windows moves to a monitor or goes away, and uses the answers without checking them: where DXGI cannot
// answer (a session without a display or graphics driver) closing the editor would crash the host. This puts
// a check in front of the dispatcher that refuses effEditOpen there, so no editor window is ever made.
void installEditorDisplayGuard (Vst2::AEffect& effect) noexcept;

// Whether DXGI answers as the framework's window code expects: a factory, and adapters and outputs each
// listed until DXGI_ERROR_NOT_FOUND.
bool displayAnswersForEditor() noexcept;
} // namespace tarnavel::vst2

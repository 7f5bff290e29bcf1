#pragma once

namespace tarnavel
{
// Whether this session's display can hold the editor's window. Always on Linux. On Windows the framework's
// window code asks DXGI for the display adapters and their outputs when one of its windows moves to a monitor
// or goes away, and uses the answers without checking them: where DXGI cannot answer (a session without a
// display or graphics driver, as some remote and service sessions are) any editor window would crash the host.
// So there the processor reports no editor, and the VST2 entry refuses to open one.
bool displayCanHoldEditor() noexcept;
} // namespace tarnavel

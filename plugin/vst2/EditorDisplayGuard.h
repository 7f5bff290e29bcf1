#pragma once

#include "Vst2.h"

namespace tarnavel::vst2
{
// Windows only. Hosts may ask for the editor whatever the effect's flags say: this puts a check in front of
// the dispatcher that refuses effEditOpen where the display cannot hold the editor (plugin/EditorDisplay.h),
// so no editor window is ever made there.
void installEditorDisplayGuard (Vst2::AEffect& effect) noexcept;
} // namespace tarnavel::vst2

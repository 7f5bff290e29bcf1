/*
 * Puts a check in front of an effect's dispatcher: editor-open requests are refused where the
 * display cannot hold the editor, and every other request goes on to the stored dispatcher.
 */
#include "EditorDisplayGuard.h"

#include "plugin/EditorDisplay.h"

#include <atomic>

namespace tarnavel::vst2
{
namespace
{
// The dispatcher is one function shared by every instance.
std::atomic<Vst2::AEffectDispatcherProc> guardedDispatcher { nullptr };

Vst2::VstIntPtr guardDispatcher (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                 Vst2::VstIntPtr value, void* ptr, float opt)
{
    if (opcode == Vst2::effEditOpen && ! displayCanHoldEditor())
        return 0;

    return guardedDispatcher.load (std::memory_order_relaxed) (effect, opcode, index, value, ptr, opt);
}
} // namespace

void installEditorDisplayGuard (Vst2::AEffect& effect) noexcept
{
    // On a second install for the same effect, the guard is not stored as its own target, which
    // would make it call itself without end.
    if (effect.dispatcher != &guardDispatcher)
        guardedDispatcher.store (effect.dispatcher, std::memory_order_relaxed);

    effect.dispatcher = &guardDispatcher;
}
} // namespace tarnavel::vst2

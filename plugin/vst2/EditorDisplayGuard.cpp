#include "EditorDisplayGuard.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <dxgi.h>

#include <atomic>

namespace tarnavel::vst2
{
namespace
{
// The dispatcher is one function shared by every instance.
std::atomic<Vst2::AEffectDispatcherProc> guardedDispatcher { nullptr };

// More adapters or outputs than any machine has: a list that does not end is an error too.
constexpr UINT listLimit = 64;

// Whether next (i, &item) lists items until DXGI_ERROR_NOT_FOUND, each of them passing check.
template <typename Item, typename Next, typename Check>
bool listEndsCleanly (Next&& next, Check&& check)
{
    for (UINT i = 0; i < listLimit; ++i)
    {
        Item* item = nullptr;
        const auto result = next (i, &item);
        if (result == DXGI_ERROR_NOT_FOUND)
            return true;
        if (FAILED (result) || item == nullptr)
            return false;
        const auto passed = check (*item);
        item->Release();
        if (! passed)
            return false;
    }
    return false;
}

Vst2::VstIntPtr guardDispatcher (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                 Vst2::VstIntPtr value, void* ptr, float opt)
{
    if (opcode == Vst2::effEditOpen && ! displayAnswersForEditor())
        return 0;

    return guardedDispatcher.load (std::memory_order_relaxed) (effect, opcode, index, value, ptr, opt);
}
} // namespace

bool displayAnswersForEditor() noexcept
{
    IDXGIFactory* factory = nullptr;
    if (FAILED (CreateDXGIFactory (__uuidof(IDXGIFactory), reinterpret_cast<void**> (&factory))) || factory == nullptr)
        return false;

    const auto outputsEndCleanly = [] (IDXGIAdapter& adapter)
    {
        return listEndsCleanly<IDXGIOutput> ([&adapter] (UINT i, IDXGIOutput** output)
                                             { return adapter.EnumOutputs (i, output); },
                                             [] (IDXGIOutput&) { return true; });
    };
    const auto answers = listEndsCleanly<IDXGIAdapter> (
        [factory] (UINT i, IDXGIAdapter** adapter) { return factory->EnumAdapters (i, adapter); }, outputsEndCleanly);

    factory->Release();
    return answers;
}

void installEditorDisplayGuard (Vst2::AEffect& effect) noexcept
{
    if (effect.dispatcher != &guardDispatcher)
        guardedDispatcher.store (effect.dispatcher, std::memory_order_relaxed);

    effect.dispatcher = &guardDispatcher;
}
} // namespace tarnavel::vst2

#include "EditorDisplay.h"

#include <juce_core/system/juce_TargetPlatform.h>

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <dxgi.h>
#endif

namespace tarnavel
{
#if JUCE_WINDOWS
namespace
{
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
} // namespace

// DXGI answers as the framework's window code expects: a factory, and adapters and outputs each listed until
// DXGI_ERROR_NOT_FOUND.
bool displayCanHoldEditor() noexcept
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
#else
bool displayCanHoldEditor() noexcept { return true; }
#endif
} // namespace tarnavel

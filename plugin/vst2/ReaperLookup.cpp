#include "ReaperLookup.h"

#include "Vst2.h"
#include "plugin/ZorvAudioProcessor.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace tarnavel::vst2
{
namespace
{
// One slot for the module rather than a thread_local: the lock keeps entries apart, and the dynamic TLS
// of a dlopened module trips LeakSanitizer's thread scan with this toolchain.
std::mutex entryLock;
std::atomic<const HostCall*> entryHostCall { nullptr };
} // namespace

EntryHostCall::EntryHostCall (HostCall c) : hold (entryLock), call (std::move (c))
{
    entryHostCall.store (&call, std::memory_order_relaxed);
}

EntryHostCall::~EntryHostCall() { entryHostCall.store (nullptr, std::memory_order_relaxed); }

void lookUpReaperFunctions (ZorvAudioProcessor& processor, const HostCall& host)
{
    // Hosts write at most 64 bytes here; the rest of the zeroed buffer keeps the text terminated.
    char product[256] = {};
    host (Vst2::audioMasterGetProductString, 0, 0, product, 0.0f);
    product[sizeof (product) - 1] = 0;

    if (std::strcmp (product, "REAPER") != 0)
        return;

    void* ZorvAudioProcessor::*const fields[] = { &ZorvAudioProcessor::TimeMap2_timeToBeats,
                                                  &ZorvAudioProcessor::GetPlayPosition,
                                                  &ZorvAudioProcessor::GetPlayPosition2,
                                                  &ZorvAudioProcessor::GetCursorPosition,
                                                  &ZorvAudioProcessor::get_config_var };
    static_assert (std::size (fields) == std::size (reaperFunctionNames));

    const auto* entryCall = entryHostCall.load (std::memory_order_relaxed);
    const auto& ask = entryCall != nullptr ? *entryCall : host;
    processor.reaperApiFound = true;

    for (size_t i = 0; i < std::size (fields); ++i)
    {
        const auto answer = ask (reaperFunctionOpcode, reaperFunctionIndex, 0,
                                 const_cast<char*> (reaperFunctionNames[i]), 0.0f);

        if (answer != 0)
            processor.*fields[i] = reinterpret_cast<void*> (answer);
        else
            processor.reaperApiFound = false;
    }
}
} // namespace tarnavel::vst2

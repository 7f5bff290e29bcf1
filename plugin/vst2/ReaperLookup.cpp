#include "ReaperLookup.h"

#include "Vst2.h"
#include "plugin/ZorvAudioProcessor.h"

#include <cstring>
#include <utility>

namespace tarnavel::vst2
{
namespace
{
thread_local const HostCall* entryHostCall = nullptr;
} // namespace

EntryHostCall::EntryHostCall (HostCall c) : call (std::move (c)), previous (entryHostCall)
{
    entryHostCall = &call;
}

EntryHostCall::~EntryHostCall()
{
    entryHostCall = previous;
}

void lookUpReaperFunctions (ZorvAudioProcessor& processor, const HostCall& host)
{
    // Hosts write at most 64 bytes here; the rest of the zeroed buffer keeps the text terminated.
    char product[256] = {};
    host (Vst2::audioMasterGetProductString, 0, 0, product, 0.0f);
    product[sizeof (product) - 1] = 0;

    if (std::strcmp (product, "REAPER") != 0)
        return;

    void* ZorvAudioProcessor::* const fields[] = { &ZorvAudioProcessor::TimeMap2_timeToBeats,
                                                   &ZorvAudioProcessor::GetPlayPosition,
                                                   &ZorvAudioProcessor::GetPlayPosition2,
                                                   &ZorvAudioProcessor::GetCursorPosition,
                                                   &ZorvAudioProcessor::get_config_var };
    static_assert (std::size (fields) == std::size (reaperFunctionNames));

    const auto& ask = entryHostCall != nullptr ? *entryHostCall : host;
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

#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <mutex>

class ZorvAudioProcessor;

namespace tarnavel::vst2
{
// Calls the VST host: opcode, index, value, pointer, opt.
using HostCall =
    std::function<juce::pointer_sized_int (juce::int32, juce::int32, juce::pointer_sized_int, void*, float)>;

// The host functions asked for when the host's product string is exactly "REAPER", in the order asked.
inline constexpr const char* reaperFunctionNames[] = { "TimeMap2_timeToBeats", "GetPlayPosition", "GetPlayPosition2",
                                                       "GetCursorPosition", "get_config_var" };

// REAPER's request for one of its functions: the pointer carries the function's name.
inline constexpr juce::int32 reaperFunctionOpcode = (juce::int32) 0xdeadbeef;
inline constexpr juce::int32 reaperFunctionIndex = (juce::int32) 0xdeadf00d;

// Asks the host for its product string; when it is "REAPER", asks for the five functions and stores them in
// the processor. reaperApiFound ends up true only if every answer was not null. Any other host is asked nothing more.
// The function requests go through the entry's host call when one is in scope on this thread, else through host.
void lookUpReaperFunctions (ZorvAudioProcessor& processor, const HostCall& host);

// Holds, while the VST entry builds an instance, a host call that carries no effect: REAPER documents its
// function request with a null effect, and the framework's callback always passes one. Entries that overlap
// on several threads wait for each other.
class EntryHostCall
{
public:
    explicit EntryHostCall (HostCall call);
    ~EntryHostCall();
    EntryHostCall (const EntryHostCall&) = delete;
    EntryHostCall& operator= (const EntryHostCall&) = delete;

private:
    std::unique_lock<std::mutex> hold;
    HostCall call;
};
} // namespace tarnavel::vst2

#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class ZorvAudioProcessor;

namespace tarnavel::vst2
{
// Calls the VST host: opcode, index, value, pointer, opt.
using HostCall = std::function<juce::pointer_sized_int (juce::int32, juce::int32, juce::pointer_sized_int, void*, float)>;

// The host functions asked for when the host's product string is exactly "REAPER", in the order asked.
inline constexpr const char* reaperFunctionNames[] = { "TimeMap2_timeToBeats", "GetPlayPosition", "GetPlayPosition2",
                                                       "GetCursorPosition", "get_config_var" };

// REAPER's request for one of its functions: the pointer carries the function's name.
inline constexpr juce::int32 reaperFunctionOpcode = (juce::int32) 0xdeadbeef;
inline constexpr juce::int32 reaperFunctionIndex = (juce::int32) 0xdeadf00d;

// Asks the host for its product string; when it is "REAPER", asks for the five functions and stores them in
// the processor. reaperApiFound ends up true only if every answer was not null. Any other host is asked nothing more.
void lookUpReaperFunctions (ZorvAudioProcessor& processor, const HostCall& host);
} // namespace tarnavel::vst2

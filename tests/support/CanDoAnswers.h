#pragma once

// What every build of the VST2 module answers to effCanDo: its table's texts, and texts outside the table
// (texts other wrappers answer, near misses in case or length), which answer 0.
namespace candoanswers
{
struct Row
{
    const char* text;
    long long answer;
};

inline constexpr Row rows[] = {
    { "receiveVstEvents", 1 },
    { "receiveVstMidiEvent", 1 },
    { "receiveVstMidiEvents", 1 },
    { "sendVstEvents", -1 },
    { "sendVstMidiEvent", -1 },
    { "sendVstMidiEvents", -1 },
    { "receiveVstTimeInfo", 1 },
    { "conformsToWindowRules", 1 },
    { "openCloseAnyThread", -1 },
    { "bypass", 0 },
    { "hasCockosExtensions", 0 },
    { "supportsViewDpiScaling", 0 },
    { "MPE", 0 },
    { "receivevstevents", 0 },
    { "receiveVstEvent", 0 },
    { "", 0 },
};
} // namespace candoanswers

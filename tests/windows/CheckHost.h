#pragma once

#include "PluginModule.h"

#include <cstdio>
#include <string>
#include <vector>

// A small VST host of our own that builds for Linux and, with MinGW, for Windows: it loads the plug-in module,
// drives it as hosts do and checks what a host sees. The same checks run on Tarnavel.so and under Wine on
// Tarnavel.dll; the files they write let the two be compared bit for bit.
namespace checkhost
{
// Failed expectations are counted and printed; a check passes when none failed.
int& failures();
void expect (bool condition, const std::string& what);
void expectEqual (const std::string& actual, const std::string& expected, const std::string& what);
void expectEqual (long long actual, long long expected, const std::string& what);

// What the host answers: the version (0 refuses every plug-in) and its product string.
struct HostAnswers
{
    Vst2::VstIntPtr version = 2400;
    std::string productString = "Tarnavel Check Host";
};
HostAnswers& hostAnswers();

// One plug-in instance from the module given on the command line; effClose when it goes.
class Instance
{
public:
    explicit Instance (const std::string& modulePath);
    ~Instance();
    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    Vst2::AEffect* get() const noexcept { return effect; }
    Vst2::AEffect* operator->() const noexcept { return effect; }
    explicit operator bool () const noexcept { return effect != nullptr; }

    Vst2::VstIntPtr dispatch (Vst2::VstInt32 opcode, Vst2::VstInt32 index = 0, Vst2::VstIntPtr value = 0,
                              void* ptr = nullptr, float opt = 0.0f) const;
    std::string text (Vst2::VstInt32 opcode, Vst2::VstInt32 index = 0) const;
    std::vector<unsigned char> chunk() const;
    void setChunk (std::vector<unsigned char> bytes) const;

private:
    Vst2::AEffect* effect = nullptr;
};

Vst2::VstIntPtr audioMaster (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value,
                             void* ptr, float opt);

bool writeFile (const std::string& path, const void* data, size_t size);
} // namespace checkhost

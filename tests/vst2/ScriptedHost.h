#pragma once

#include "plugin/vst2/Vst2.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// A VST host of our own for the tests: it loads a module with dlopen, like hosts do, and answers the
// plug-in's requests from a script the test sets up.
namespace vsthost
{
// One request the plug-in made with REAPER's function opcode.
struct FunctionRequest
{
    bool effectWasNull;
    Vst2::VstInt32 index;
    std::string name;
};

// What the host answers; reset before every test.
struct HostScript
{
    Vst2::VstIntPtr versionAnswer = 2400;
    std::string productString = "Tarnavel Test Host";
    std::string unansweredFunction; // the one REAPER function name answered with null
    std::vector<FunctionRequest> functionRequests;
    // The editor sizes the plug-in asked for with audioMasterSizeWindow, which the host then gives it.
    std::vector<std::pair<int, int>> sizeRequests;
};

// The script the callback reads; tests change it only while no plug-in call runs.
HostScript& script();
std::mutex& scriptLock();
void resetScript();

Vst2::VstIntPtr audioMaster (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value,
                             void* ptr, float opt);

// The built module and a copy of it under another file name.
std::string builtModulePath();
std::string copyOfModule (const std::string& fileName);

using EntryPoint = Vst2::AEffect* (*) (Vst2::audioMasterCallback);

// Loads a module once (it stays loaded) and finds an exported entry point ("VSTPluginMain" or "main").
EntryPoint findEntry (const std::string& modulePath, const char* entryName);

// Closes a module findEntry loaded; true when the library has left the process.
bool unloadModule (const std::string& modulePath);

// One plug-in instance; closed (effClose) when it goes out of scope.
class Instance
{
public:
    explicit Instance (const std::string& modulePath = builtModulePath(), const char* entryName = "VSTPluginMain");
    ~Instance();
    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    Vst2::AEffect* get() const noexcept { return effect; }
    Vst2::AEffect* operator->() const noexcept { return effect; }

    Vst2::VstIntPtr dispatch (Vst2::VstInt32 opcode, Vst2::VstInt32 index = 0, Vst2::VstIntPtr value = 0,
                              void* ptr = nullptr, float opt = 0.0f) const;
    std::string text (Vst2::VstInt32 opcode, Vst2::VstInt32 index = 0) const;

    // Resumes at the given rate and block size, as hosts do before processing.
    void resume (float sampleRate, int blockSize) const;
    void sendMidi (unsigned char status, unsigned char data1, unsigned char data2, int deltaFrames = 0) const;
    // Renders frames into left and right through processReplacing.
    void render (std::vector<float>& left, std::vector<float>& right) const;
    std::vector<unsigned char> chunk() const;

private:
    Vst2::AEffect* effect = nullptr;
};
} // namespace vsthost

/*
 * Provides the scripted VST2 host that the tests drive. It has one process-wide HostScript behind
 * a mutex: audioMaster answers from the script and appends the plug-in's requests to it. Loaded
 * modules are cached by path as dlopen handles until unloadModule closes them. Instance wraps one
 * AEffect built from a module's entry point and turns its calls into dispatcher requests. Tests
 * call resetScript, then create Instances, whose plug-in calls come back through audioMaster.
 */
#include "ScriptedHost.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace vsthost
{
// The script is a function-local static, created on first use and shared by every instance and
// thread.
HostScript& script()
{
    static HostScript instance;
    return instance;
}

std::mutex& scriptLock()
{
    static std::mutex lock;
    return lock;
}

void resetScript()
{
    const std::scoped_lock lock (scriptLock());
    script() = HostScript {};
}

// Every request takes the script lock, so a test that holds the lock can read the script without
// racing plug-in threads. timeInfo is static because the plug-in reads through the returned
// address after the call ends.
Vst2::VstIntPtr audioMaster (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value,
                             void* ptr, float)
{
    static Vst2::VstTimeInfo timeInfo {};
    const std::scoped_lock lock (scriptLock());
    auto& host = script();

    switch (opcode)
    {
        case Vst2::audioMasterVersion: return host.versionAnswer;
        case Vst2::audioMasterGetSampleRate: return 44100;
        case Vst2::audioMasterGetBlockSize: return 512;
        case Vst2::audioMasterGetProductString:
            // At most kVstMaxProductStrLen - 1 bytes are copied, and a shorter string is padded
            // with zeros.
            std::strncpy (static_cast<char*> (ptr), host.productString.c_str(), Vst2::kVstMaxProductStrLen - 1);
            return 1;
        case Vst2::audioMasterGetTime:
            timeInfo.sampleRate = 44100.0;
            timeInfo.tempo = 120.0;
            timeInfo.timeSigNumerator = timeInfo.timeSigDenominator = 4;
            timeInfo.flags = Vst2::kVstTempoValid | Vst2::kVstTimeSigValid;
            return reinterpret_cast<Vst2::VstIntPtr> (&timeInfo);
        case Vst2::audioMasterCanDo:
            // The host claims only sizeWindow, and a null query gets 0.
            return ptr != nullptr && std::strcmp (static_cast<const char*> (ptr), "sizeWindow") == 0 ? 1 : 0;
        // index carries the width and value the height; the host always agrees to the size.
        case Vst2::audioMasterSizeWindow: host.sizeRequests.emplace_back (index, (int) value); return 1;
        default: break;
    }

    if (opcode == (Vst2::VstInt32) 0xdeadbeef)
    {
        // A null name is recorded as an empty string.
        const std::string name = ptr != nullptr ? static_cast<const char*> (ptr) : "";
        host.functionRequests.push_back ({ effect == nullptr, index, name });
        // Any distinct non-null address stands for the host's function.
        return name == host.unansweredFunction
                 ? 0
                 : reinterpret_cast<Vst2::VstIntPtr> (&host) + (Vst2::VstIntPtr) host.functionRequests.size();
    }

    return 0;
}

std::string builtModulePath() { return TARNAVEL_VST2_MODULE; }

std::string copyOfModule (const std::string& fileName)
{
    // The copies go when the test program ends; a loaded module does not need its file any more.
    static const struct CopiesFolder
    {
        // The folder is one per process id, so parallel test programs do not share copies.
        std::filesystem::path path = std::filesystem::temp_directory_path()
                                   / ("tarnavel-vst2-test-" + std::to_string (::getpid()));
        ~CopiesFolder() { std::filesystem::remove_all (path); }
    } folder;

    std::filesystem::create_directories (folder.path);
    const auto target = folder.path / fileName;
    // overwrite_existing lets a test copy the module again under the same name.
    std::filesystem::copy_file (builtModulePath(), target, std::filesystem::copy_options::overwrite_existing);
    return target.string();
}

namespace
{
// Maps each module path to its dlopen handle, and findEntry's operator[] inserts a null entry for
// a new path.
std::map<std::string, void*>& loadedModules()
{
    static std::map<std::string, void*> loaded;
    return loaded;
}
} // namespace

EntryPoint findEntry (const std::string& modulePath, const char* entryName)
{
    auto& handle = loadedModules()[modulePath];

    // A failed load leaves the entry null, so the next call tries again.
    if (handle == nullptr)
        handle = dlopen (modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        throw std::runtime_error (std::string ("cannot load ") + modulePath + ": " + dlerror());

    // A missing symbol yields nullptr, which the Instance constructor turns into an exception.
    return reinterpret_cast<EntryPoint> (dlsym (handle, entryName));
}

bool unloadModule (const std::string& modulePath)
{
    const auto found = loadedModules().find (modulePath);

    // An unknown path or a failing dlclose returns false and keeps the entry.
    if (found == loadedModules().end() || dlclose (found->second) != 0)
        return false;

    loadedModules().erase (found);

    // A library marked to stay (RTLD_NODELETE, or unique symbols) is still there after its last dlclose.
    if (auto* stillThere = dlopen (modulePath.c_str(), RTLD_NOW | RTLD_NOLOAD))
    {
        // The RTLD_NOLOAD open added a reference, and this call drops it again.
        dlclose (stillThere);
        return false;
    }

    return true;
}

Instance::Instance (const std::string& modulePath, const char* entryName)
{
    const auto entry = findEntry (modulePath, entryName);

    if (entry == nullptr)
        throw std::runtime_error (std::string ("no entry point ") + entryName);

    // If the entry returns null, the destructor skips effClose.
    effect = entry (&audioMaster);
}

Instance::~Instance()
{
    if (effect != nullptr)
        dispatch (Vst2::effClose);
}

Vst2::VstIntPtr Instance::dispatch (Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value, void* ptr,
                                    float opt) const
{
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

std::string Instance::text (Vst2::VstInt32 opcode, Vst2::VstInt32 index) const
{
    // The buffer starts zeroed, so a plug-in that writes nothing gives an empty string.
    char buffer[256] = {};
    dispatch (opcode, index, 0, buffer);
    return buffer;
}

// The sample rate travels in opt and the block size in value; then effMainsChanged with 1 switches
// processing on.
void Instance::resume (float sampleRate, int blockSize) const
{
    dispatch (Vst2::effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch (Vst2::effSetBlockSize, 0, blockSize);
    dispatch (Vst2::effMainsChanged, 0, 1);
}

void Instance::sendMidi (unsigned char status, unsigned char data1, unsigned char data2, int deltaFrames) const
{
    // The event and its list live on the stack and are valid only for the duration of the
    // dispatch.
    Vst2::VstMidiEvent note {};
    note.type = Vst2::kVstMidiType;
    note.byteSize = sizeof (note);
    note.deltaFrames = deltaFrames;
    note.midiData[0] = (char) status;
    note.midiData[1] = (char) data1;
    note.midiData[2] = (char) data2;

    Vst2::VstEvents events {};
    events.numEvents = 1;
    events.events[0] = reinterpret_cast<Vst2::VstEvent*> (&note);
    dispatch (Vst2::effProcessEvents, 0, 0, &events);
}

// There are no inputs; the frame count comes from left, so right must be at least as long.
void Instance::render (std::vector<float>& left, std::vector<float>& right) const
{
    float* inputs[] = { nullptr };
    float* outputs[] = { left.data(), right.data() };
    effect->processReplacing (effect, inputs, outputs, (Vst2::VstInt32) left.size());
}

std::vector<unsigned char> Instance::chunk() const
{
    void* data = nullptr;
    // The plug-in sets data to its own buffer and returns the size, so the bytes are copied out
    // before any later call can change them.
    const auto size = dispatch (Vst2::effGetChunk, 0, 0, &data);

    if (data == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const unsigned char*> (data);
    return { bytes, bytes + size };
}
} // namespace vsthost

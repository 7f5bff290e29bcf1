/*
 * Shared pieces of the check host. expect and expectEqual add to one process-wide failure counter
 * and print each miss. audioMaster answers the plug-in's calls from process-wide HostAnswers, so a
 * check changes those answers before building an Instance. Instance takes the module's entry
 * function, hands it audioMaster, sends effOpen when an effect comes back and effClose when it
 * goes; text, chunk and setChunk wrap dispatcher calls, and writeFile saves bytes for comparison
 * between builds.
 */
#include "CheckHost.h"

#include <cstring>

namespace checkhost
{
int& failures()
{
    // A function-local static, so every check in the process adds to the same count.
    static int count = 0;
    return count;
}

void expect (bool condition, const std::string& what)
{
    if (! condition)
    {
        ++failures();
        std::printf ("  FAILED: %s\n", what.c_str());
    }
}

void expectEqual (const std::string& actual, const std::string& expected, const std::string& what)
{
    expect (actual == expected, what + ": \"" + actual + "\", expected \"" + expected + "\"");
}

void expectEqual (long long actual, long long expected, const std::string& what)
{
    expect (actual == expected, what + ": " + std::to_string (actual) + ", expected " + std::to_string (expected));
}

HostAnswers& hostAnswers()
{
    static HostAnswers answers;
    return answers;
}

Vst2::VstIntPtr audioMaster (Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr, void* ptr, float)
{
    // Static so the pointer handed back for audioMasterGetTime stays valid after the callback
    // returns; it is refilled on each such call.
    static Vst2::VstTimeInfo timeInfo {};
    switch (opcode)
    {
        case Vst2::audioMasterVersion: return hostAnswers().version;
        case Vst2::audioMasterGetSampleRate: return 44100;
        case Vst2::audioMasterGetBlockSize: return 512;
        case Vst2::audioMasterGetProductString:
            // At most kVstMaxProductStrLen - 1 characters are copied from the configured product
            // string.
            std::strncpy (static_cast<char*> (ptr), hostAnswers().productString.c_str(),
                          Vst2::kVstMaxProductStrLen - 1);
            return 1;
        case Vst2::audioMasterGetTime:
            timeInfo.sampleRate = 44100.0;
            timeInfo.tempo = 120.0;
            timeInfo.timeSigNumerator = timeInfo.timeSigDenominator = 4;
            timeInfo.flags = Vst2::kVstTempoValid | Vst2::kVstTimeSigValid;
            return reinterpret_cast<Vst2::VstIntPtr> (&timeInfo);
        // Every other opcode gets 0.
        default: return 0;
    }
}

Instance::Instance (const std::string& modulePath)
{
    // Without an entry function, effect stays null and neither effOpen nor effClose is ever sent.
    if (const auto entry = loadEntry (modulePath))
        effect = entry (&audioMaster);

    if (effect != nullptr)
        dispatch (Vst2::effOpen);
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
    // Zeroed first, so an opcode that writes nothing gives an empty string.
    char buffer[256] = {};
    dispatch (opcode, index, 0, buffer);
    // Forced terminator, so a plug-in that fills all 256 bytes still yields a bounded string.
    buffer[sizeof (buffer) - 1] = 0;
    return buffer;
}

std::vector<unsigned char> Instance::chunk() const
{
    void* data = nullptr;
    // effGetChunk stores the plug-in's data pointer into data and returns its size; a null pointer
    // or a size of zero or less gives an empty vector.
    const auto size = dispatch (Vst2::effGetChunk, 0, 0, &data);
    if (data == nullptr || size <= 0)
        return {};
    const auto* bytes = static_cast<const unsigned char*> (data);
    // The bytes are copied into the vector, so the result does not depend on the plug-in's buffer
    // after this returns.
    return { bytes, bytes + size };
}

void Instance::setChunk (std::vector<unsigned char> bytes) const
{
    // The size travels in the value argument and the data pointer in ptr.
    dispatch (Vst2::effSetChunk, 0, (Vst2::VstIntPtr) bytes.size(), bytes.data());
}

bool writeFile (const std::string& path, const void* data, size_t size)
{
    auto* file = std::fopen (path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const auto written = std::fwrite (data, 1, size, file) == size;
    // fclose runs even after a short write; the result is true only when every byte was written
    // and the close succeeded.
    return std::fclose (file) == 0 && written;
}
} // namespace checkhost

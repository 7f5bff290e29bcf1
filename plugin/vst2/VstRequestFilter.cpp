/*
 * Wraps an effect's dispatcher with filteredDispatcher, which answers effCanDo from a fixed table,
 * blanks parameter labels, and cuts the framework's text answers to per-request sizes. It can also
 * route effClose through a closer, and forwards every other request unchanged.
 * installRequestFilter stores the framework dispatcher and the closer in two module-wide atomics
 * shared by every instance, so it must run before the host calls the dispatcher. A later install
 * replaces the closer for all instances.
 */
#include "VstRequestFilter.h"

#include <atomic>
#include <cstring>

namespace tarnavel::vst2
{
namespace
{
// The framework's dispatcher is one function shared by every instance.
std::atomic<Vst2::AEffectDispatcherProc> frameworkDispatcher { nullptr };
// Module-wide like the dispatcher; each install overwrites it, a null closer included.
std::atomic<EffectCloser> effectCloser { nullptr };

struct CanDoRow
{
    const char* text;
    Vst2::VstIntPtr answer;
};

// Texts not in the table get 0 from canDoAnswer, and matching is exact and case-sensitive.
constexpr CanDoRow canDoTable[] = {
    { "receiveVstEvents", 1 },   { "receiveVstMidiEvent", 1 },   { "receiveVstMidiEvents", 1 },
    { "sendVstEvents", -1 },     { "sendVstMidiEvent", -1 },     { "sendVstMidiEvents", -1 },
    { "receiveVstTimeInfo", 1 }, { "conformsToWindowRules", 1 }, { "openCloseAnyThread", -1 },
};

// Text requests and the buffer size, terminating zero included, the answer is cut to.
struct TextLimit
{
    Vst2::VstInt32 opcode;
    size_t bufferSize;
};

// The sizes count the terminating zero, so effGetParamName yields at most 15 bytes of text.
constexpr TextLimit textLimits[] = {
    { Vst2::effGetParamName, 16 },
    { Vst2::effGetParamDisplay, 24 },
    { Vst2::effGetProgramName, 24 },
    { Vst2::effGetProgramNameIndexed, 24 },
    { Vst2::effGetEffectName, Vst2::kVstMaxEffectNameLen },
    { Vst2::effGetVendorString, Vst2::kVstMaxVendorStrLen },
    { Vst2::effGetProductString, Vst2::kVstMaxProductStrLen },
};

const TextLimit* findTextLimit (Vst2::VstInt32 opcode) noexcept
{
    for (const auto& limit : textLimits)
        if (limit.opcode == opcode)
            return &limit;

    return nullptr;
}

Vst2::VstIntPtr filteredDispatcher (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                    Vst2::VstIntPtr value, void* ptr, float opt)
{
    const auto forward = frameworkDispatcher.load (std::memory_order_relaxed);

    if (opcode == Vst2::effCanDo)
        return canDoAnswer (static_cast<const char*> (ptr));

    if (opcode == Vst2::effGetParamLabel)
    {
        if (ptr != nullptr)
            *static_cast<char*> (ptr) = 0;

        return 0;
    }

    // A request in this table with a null ptr skips the cut and is forwarded with its null ptr.
    if (const auto* limit = findTextLimit (opcode); limit != nullptr && ptr != nullptr)
    {
        // The framework writes up to 65 bytes; the host gets only what fits the promised length.
        char text[256] = {};
        const auto result = forward (effect, opcode, index, value, text, opt);
        // This keeps the local text terminated even if the framework filled all 256 bytes.
        text[sizeof (text) - 1] = 0;
        copyTextCut (text, static_cast<char*> (ptr), limit->bufferSize);
        return result;
    }

    // Without a closer, effClose is forwarded like any other request.
    if (opcode == Vst2::effClose)
        if (const auto close = effectCloser.load (std::memory_order_relaxed))
            return close (forward, effect);

    return forward (effect, opcode, index, value, ptr, opt);
}
} // namespace

void installRequestFilter (Vst2::AEffect& effect, EffectCloser closer) noexcept
{
    effectCloser.store (closer, std::memory_order_relaxed);

    // If the effect already holds the filter, the stored target is kept, so a second install never
    // makes the filter forward to itself.
    if (effect.dispatcher != &filteredDispatcher)
        frameworkDispatcher.store (effect.dispatcher, std::memory_order_relaxed);

    effect.dispatcher = &filteredDispatcher;
}

Vst2::VstIntPtr canDoAnswer (const char* text) noexcept
{
    if (text == nullptr)
        return 0;

    for (const auto& row : canDoTable)
        if (std::strcmp (text, row.text) == 0)
            return row.answer;

    return 0;
}

void copyTextCut (const char* text, char* buffer, std::size_t bufferSize) noexcept
{
    if (bufferSize == 0)
        return;

    // The length is at most bufferSize - 1, which leaves room for the zero written below.
    auto length = strnlen (text, bufferSize - 1);

    // Back off to the start of a character when the cut falls inside a multi-byte sequence.
    if (text[length] != 0)
        while (length > 0 && (static_cast<unsigned char> (text[length]) & 0xc0) == 0x80)
            --length;

    // For "abé" (a, b, 0xC3, 0xA9) and bufferSize 4, length starts at 3. The byte 0xA9 is a
    // continuation byte, so length backs off to 2 and the copy is "ab".
    std::memcpy (buffer, text, length);
    buffer[length] = 0;
}
} // namespace tarnavel::vst2

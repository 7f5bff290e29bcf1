#include "LaneWidth.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(_M_X64)
#include <cpuid.h>
#endif

namespace tarnavel
{
namespace
{
bool processorAndSystemHaveAvx() noexcept
{
#if defined(__x86_64__) || defined(_M_X64)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid (1, &eax, &ebx, &ecx, &edx) == 0)
        return false;
    constexpr unsigned osxsave = 1u << 27, avx = 1u << 28;
    if ((ecx & (osxsave | avx)) != (osxsave | avx))
        return false;
    // The system must save the upper halves of the registers on a thread switch: XCR0 bits 1 (SSE) and 2 (AVX).
    uint32_t xcr0Low = 0, xcr0High = 0;
    __asm__("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
    return (xcr0Low & 6u) == 6u;
#else
    return false;
#endif
}
} // namespace

// Asked once: cpuid may leave a virtual machine, which takes microseconds.
bool eightLanesSupported() noexcept
{
    static const bool supported = processorAndSystemHaveAvx();
    return supported;
}

LaneWidth chosenLaneWidth() noexcept
{
    static const LaneWidth chosen = []
    {
        const char* asked = std::getenv (laneWidthVariable);
        if (asked != nullptr && std::strcmp (asked, "4") == 0)
            return LaneWidth::four;
        return eightLanesSupported() ? LaneWidth::eight : LaneWidth::four;
    }();
    return chosen;
}
} // namespace tarnavel

#pragma once

// How many voices run side by side in one vector register: four in SSE2 lanes, which every x86-64 processor has,
// or eight in AVX lanes where the processor has AVX and the system saves its registers. Both widths compute the
// same bits; the choice is made once per process, at run time, never by the compiler's target.
namespace tarnavel
{
enum class LaneWidth
{
    four = 4,
    eight = 8
};

// Whether this processor and system can run the eight AVX lanes.
bool eightLanesSupported() noexcept;

// The width every engine of this process starts with: eight where supported, unless the environment variable
// TARNAVEL_LANES is "4" when it is first asked (the way to run the fallback on any machine).
LaneWidth chosenLaneWidth() noexcept;

// The environment variable that asks for the four lanes.
inline constexpr const char* laneWidthVariable = "TARNAVEL_LANES";
} // namespace tarnavel

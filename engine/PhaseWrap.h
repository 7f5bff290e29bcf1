#pragma once

// Window wrap of an oscillator phase: while p < start or p > end, add (end - start) if p < start, then
// subtract it if p > end. Both bounds are whole sample positions, so both are valid read positions.
namespace tarnavel
{
// The wrap for phases that left the window. Equal, bit for bit, to the repeated additions and subtractions
// for every |p| below 2^24, in a bounded number of steps however many periods p lies away.
// Beyond that (or for a non-finite p, or an empty window) the repeated form may never end; the phase is
// then reduced by an exact remainder, or set to the start for a non-finite phase or an empty window.
float wrapOutsideWindow (float p, float start, float end) noexcept;

inline float wrapIntoWindow (float p, float start, float end) noexcept
{
    if (p >= start && p <= end)
        return p;
    return wrapOutsideWindow (p, start, end);
}
} // namespace tarnavel

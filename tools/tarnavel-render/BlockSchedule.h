#pragma once

#include "MidiFileEvents.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace tarnavel::render
{
// Cuts the render into consecutive blocks of blockSize frames (the last may be shorter) and hands each
// block the events whose sample index it holds, in their given order. Events must be sorted by index;
// events at or beyond totalFrames belong to no block.
template <typename BlockFunction>
void forEachBlock (int64_t totalFrames, int blockSize, std::span<const TimedMidiEvent> events,
                   BlockFunction&& renderBlock)
{
    size_t next = 0;
    for (int64_t blockStart = 0; blockStart < totalFrames; blockStart += blockSize)
    {
        const auto numFrames = (int) std::min<int64_t> (blockSize, totalFrames - blockStart);
        const auto first = next;
        while (next < events.size() && events[next].sampleIndex < blockStart + numFrames)
            ++next;
        renderBlock (blockStart, numFrames, events.subspan (first, next - first));
    }
}
} // namespace tarnavel::render

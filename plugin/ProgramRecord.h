#pragma once

#include "SharedText.h"
#include "engine/Parameters.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// One stored program: its 49 values, the picture files it names and its name.
// The values are written by setParameter on whichever thread the host uses, so each is atomic; the texts are
// set and read on different threads too.
struct ProgramRecord
{
    ProgramRecord() noexcept
    {
        for (int i = 0; i < tarnavel::numParameters; ++i)
            values[(size_t) i].store (tarnavel::parameterTable[(size_t) i].defaultValue, std::memory_order_relaxed);
    }

    float value (int index) const noexcept { return values[(size_t) index].load (std::memory_order_relaxed); }
    void setValue (int index, float v) noexcept { values[(size_t) index].store (v, std::memory_order_relaxed); }

    std::array<std::atomic<float>, tarnavel::numParameters> values;
    SharedText image1 { "rampup.png" };
    SharedText image2 { "rampup.png" };
    SharedText name { "Default" };
};

#pragma once

#include "Vst2.h"

#include <cstddef>

namespace tarnavel::vst2
{
// Puts the instrument's own answers in front of the framework's dispatcher of an effect: the exact
// effCanDo table, an empty parameter label, and names cut to the lengths the instrument promises.
// effClose goes through the closer when one is given. Every other request reaches the framework's
// dispatcher unchanged.
using EffectCloser = Vst2::VstIntPtr (*) (Vst2::AEffectDispatcherProc frameworkDispatcher, Vst2::AEffect* effect);
void installRequestFilter (Vst2::AEffect& effect, EffectCloser closer = nullptr) noexcept;

// The effCanDo answer for a capability text: 1 can do, -1 cannot, 0 unknown (also for a null text).
Vst2::VstIntPtr canDoAnswer (const char* text) noexcept;

// Copies a zero-terminated UTF-8 text into a buffer of bufferSize bytes, cut so that no character is split.
void copyTextCut (const char* text, char* buffer, std::size_t bufferSize) noexcept;
} // namespace tarnavel::vst2

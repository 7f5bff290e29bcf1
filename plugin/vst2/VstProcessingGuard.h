#pragma once

#include "Vst2.h"

class ZorvAudioProcessor;

namespace tarnavel::vst2
{
// Puts the instrument's own audio and parameter calls in front of the framework's:
// - processReplacing writes silence while the processor is not prepared (before the first resume, after a
//   suspend, when the framework's own channel buffers are gone), ignores a block of no frames (its events wait
//   for the next block), and hands the framework channels of the processor's own when the host's outputs
//   are missing or repeated, which the framework would replace by channels allocated on the audio thread;
// - processDoubleReplacing, never announced, writes silence;
// - setParameter reaches the processor's parameter whatever the value, also one equal to the current value,
//   which the framework drops;
// - in front of the effect's dispatcher: the output pins are labelled with the processor's channel names, and
//   events that arrive while the processor is not prepared are dropped.
// Install it after every other filter of the dispatcher.
void installProcessingGuard (Vst2::AEffect& effect) noexcept;

// The processor behind an effect of this module, asked through the effect's dispatcher; null if none answers.
ZorvAudioProcessor* processorOf (Vst2::AEffect* effect) noexcept;
} // namespace tarnavel::vst2

// The voices' render in eight AVX lanes. This source alone is compiled for AVX (without FMA): everything in it that
// is not inlined is a template instantiated for the AVX lane types, so no other code of the engine is compiled
// with AVX instructions.
#include "LaneRender.h"
#include "LanesAvx.h"

namespace tarnavel::voicelanes
{
void renderEightLanesAvx (const LaneVoices& lanes, const float* noteIncrements, const SegmentValues& g,
                          const SharedSample* shared, const EnvelopeStageValues& stages, int length,
                          float (*outputs)[2][LaneVoices::maximum]) noexcept
{
    renderLanes<avx::Floats> (lanes, noteIncrements, g, shared, stages, length, outputs);
}
} // namespace tarnavel::voicelanes

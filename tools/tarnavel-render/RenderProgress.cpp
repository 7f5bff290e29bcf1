#include "RenderProgress.h"

#include <cstdio>
#include <unistd.h>

namespace tarnavel::render
{
namespace
{
// Renders shorter than this finish too quickly for a progress line to help.
constexpr int64_t longRenderSeconds = 30;
} // namespace

RenderProgress::RenderProgress (int64_t totalFrames, uint32_t sampleRate)
    : total (totalFrames),
      enabled (totalFrames > longRenderSeconds * (int64_t) sampleRate && isatty (STDERR_FILENO) != 0)
{
}

void RenderProgress::update (int64_t framesDone)
{
    if (! enabled)
        return;

    const auto percent = (int) (framesDone * 100 / total);
    if (percent != shownPercent)
    {
        shownPercent = percent;
        std::fprintf (stderr, "\rtarnavel-render: %3d%%", percent);
        std::fflush (stderr);
    }
}

void RenderProgress::finish()
{
    if (enabled && shownPercent >= 0)
        std::fprintf (stderr, "\r\033[K");
}
} // namespace tarnavel::render

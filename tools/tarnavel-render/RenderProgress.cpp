#include "RenderProgress.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tarnavel::render
{
namespace
{
// Renders shorter than this finish too quickly for a progress line to help.
constexpr int64_t longRenderSeconds = 30;

bool errorsGoToTerminal()
{
#ifdef _WIN32
    return _isatty (_fileno (stderr)) != 0;
#else
    return isatty (STDERR_FILENO) != 0;
#endif
}
} // namespace

RenderProgress::RenderProgress (int64_t totalFrames, uint32_t sampleRate)
    : total (totalFrames),
      enabled (totalFrames > longRenderSeconds * (int64_t) sampleRate && errorsGoToTerminal())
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
    {
#ifdef _WIN32
        // The Windows console shows escape sequences as text unless told otherwise: blanks clear the line.
        std::fprintf (stderr, "\r%*s\r", 24, "");
#else
        std::fprintf (stderr, "\r\033[K");
#endif
    }
}
} // namespace tarnavel::render

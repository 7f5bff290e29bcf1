#pragma once

#include <cstdint>

namespace tarnavel::render
{
// Shows how far a long render has come, on stderr, and only when stderr is a terminal.
class RenderProgress
{
public:
    RenderProgress (int64_t totalFrames, uint32_t sampleRate);

    void update (int64_t framesDone);
    void finish();

private:
    int64_t total;
    bool enabled;
    int shownPercent = -1;
};
} // namespace tarnavel::render

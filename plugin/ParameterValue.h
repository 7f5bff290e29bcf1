#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarnavel
{
// What a parameter takes from outside (a host, either form of a saved state, a typed text): the value limited to
// 0..1, or nothing for a value that is not finite, which leaves the parameter as it was.
inline std::optional<float> acceptedParameterValue (float value) noexcept
{
    if (! std::isfinite (value))
        return std::nullopt;
    return std::clamp (value, 0.0f, 1.0f);
}
} // namespace tarnavel

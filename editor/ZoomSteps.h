#pragma once

#include <array>
#include <cmath>

// The editor's zoom steps, as factors of its 600 x 380 design.
namespace zoom_steps
{
inline constexpr std::array<double, 7> steps { 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0 };

// The step nearest to a factor (the smaller one of two equally near).
inline double nearest (double factor)
{
    double best = steps.front();
    for (const auto step : steps)
        if (std::abs (step - factor) < std::abs (best - factor))
            best = step;
    return best;
}

// The next step up or down from the step nearest to a factor, staying at the ends.
inline double next (double factor, bool up)
{
    const auto current = nearest (factor);
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i] == current)
            return steps[up ? (i + 1 < steps.size() ? i + 1 : i) : (i > 0 ? i - 1 : 0)];
    return current;
}
} // namespace zoom_steps

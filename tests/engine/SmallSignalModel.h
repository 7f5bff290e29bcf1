#pragma once

// The frequency response a listener should get from the voice filter and the output DC blocker, computed in double
// from their defining formulas. At small levels the filter's saturation terms and its noise vanish, so it is linear
// and its response to a tone is one complex factor.
#include <algorithm>
#include <complex>
#include <numbers>

namespace tarnavel::test
{
using Complex = std::complex<double>;

// Four one-pole stages p (1 + z^-1) / (1 + k z^-1) with the fourth stage's previous output fed back by r,
// scaled by the output gain; each output sample runs two such steps, the second fed with the first's output.
inline Complex ladderResponse (double cutoffHertz, double resonance, double rate, double frequency)
{
    const double q = std::clamp (resonance, 0.2, 2.25) + 0.0005;
    const double f = std::clamp (cutoffHertz, 20.0, 20000.0) / rate;
    const double p = (1.8 - 0.8 * f) * f;
    const double k = 2.0 * p - 1.0;
    const double t = (1.0 - p) * 1.386249;
    const double t2 = t * t + 12.0;
    const double r = (6.0 * t + t2) * q / (t2 - 6.0 * t);
    const double gain = (1.5 - 2.0 * f) * (1.5 * q + 1.0);

    Complex xPrevious, y1, y2, y3, y4;
    const auto step = [&] (Complex a)
    {
        const Complex x = a - r * y4;
        const Complex n1 = p * (x + xPrevious) - k * y1;
        const Complex n2 = p * (n1 + y1) - k * y2;
        const Complex n3 = p * (n2 + y2) - k * y3;
        const Complex n4 = p * (n3 + y3) - k * y4;
        xPrevious = x;
        y1 = n1;
        y2 = n2;
        y3 = n3;
        y4 = n4;
        return gain * n4;
    };

    // A complex tone, long enough for the start to have died away; the response is output over input.
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    const int length = 4 * (int) rate;
    Complex out;
    for (int m = 0; m < length; ++m)
        out = step (step (std::polar (1.0, w * m)));
    return out / std::polar (1.0, w * (length - 1));
}

// y = u - u' + R y' with R = 1 - 126 / rate: a first-order high-pass whose corner is 126 rad/s (about 20 Hz).
inline Complex dcBlockerResponse (double rate, double frequency)
{
    const double R = 1.0 - 126.0 / rate;
    const Complex delay = std::polar (1.0, -2.0 * std::numbers::pi * frequency / rate);
    return (1.0 - delay) / (1.0 - R * delay);
}

// The output a tone gets from the filter at the given settings and the DC blocker.
inline double outputGain (double cutoffHertz, double resonance, double rate, double frequency)
{
    return std::abs (ladderResponse (cutoffHertz, resonance, rate, frequency) * dcBlockerResponse (rate, frequency));
}
} // namespace tarnavel::test

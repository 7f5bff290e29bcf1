#pragma once

// What a listener would measure on a render: frequency from zero crossings, the level of one partial, levels
// and times in the units one hears them in. Plain double arithmetic on the output samples; nothing of the engine.
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace tarnavel::test
{
inline double decibels (double ratio) { return 20.0 * std::log10 (ratio); }
inline double cents (double ratio) { return 1200.0 * std::log2 (ratio); }

// Equal temperament from A = 440 Hz at note 45.
inline double equalTemperedHertz (int note) { return 440.0 * std::pow (2.0, (note - 45) / 12.0); }

// Frequency from the upward zero crossings of s[from..], each crossing placed by linear interpolation. A crossing
// counts only after the signal went below -hysteresis, so noise around zero adds none.
inline double crossingFrequency (const std::vector<float>& s, size_t from, double rate, double hysteresis)
{
    double first = -1.0, last = -1.0;
    int count = 0;
    bool armed = false;
    for (size_t i = from + 1; i < s.size(); ++i)
    {
        if (s[i] < -hysteresis)
            armed = true;
        if (armed && s[i - 1] < 0.0f && s[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + (double) s[i - 1] / ((double) s[i - 1] - (double) s[i]);
            if (count == 0)
                first = t;
            last = t;
            ++count;
            armed = false;
        }
    }
    return count < 2 ? 0.0 : (count - 1) * rate / (last - first);
}

// The times (in samples) of the upward crossings after `from`, for following a changing frequency.
inline std::vector<double> upwardCrossings (const std::vector<float>& s, size_t from, double hysteresis)
{
    std::vector<double> times;
    bool armed = false;
    for (size_t i = from + 1; i < s.size(); ++i)
    {
        if (s[i] < -hysteresis)
            armed = true;
        if (armed && s[i - 1] < 0.0f && s[i] >= 0.0f)
        {
            times.push_back ((double) (i - 1) + (double) s[i - 1] / ((double) s[i - 1] - (double) s[i]));
            armed = false;
        }
    }
    return times;
}

// The nearest whole number of periods of `frequency` in samples, at least `minimum` long.
inline size_t wholePeriods (double frequency, double rate, size_t minimum)
{
    const double period = rate / frequency;
    const double periods = std::ceil ((double) minimum / period);
    return (size_t) std::lround (periods * period);
}

// Amplitude of the partial at `frequency` in s[from .. from + length), by correlation with a complex tone.
inline double amplitudeAt (const std::vector<float>& s, size_t from, size_t length, double frequency, double rate)
{
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    std::complex<double> sum;
    for (size_t i = 0; i < length; ++i)
        sum += (double) s[from + i] * std::polar (1.0, -w * (double) i);
    return 2.0 * std::abs (sum) / (double) length;
}

// The amplitude of a tone of known frequency at every sample, each taken over a window of whole periods
// centred on it (zero where the window does not fit).
inline std::vector<double> amplitudeEnvelope (const std::vector<float>& s, double frequency, double rate, size_t window)
{
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    std::vector<std::complex<double>> running (s.size() + 1);
    for (size_t i = 0; i < s.size(); ++i)
        running[i + 1] = running[i] + (double) s[i] * std::polar (1.0, -w * (double) i);
    std::vector<double> amplitude (s.size(), 0.0);
    for (size_t centre = window / 2; centre + window - window / 2 <= s.size(); ++centre)
    {
        const size_t from = centre - window / 2;
        amplitude[centre] = 2.0 * std::abs (running[from + window] - running[from]) / (double) window;
    }
    return amplitude;
}

// The first time (in samples, interpolated) at which `values` rises to `level`, searching from `from`; -1 if never.
inline double firstRiseTo (const std::vector<double>& values, size_t from, double level)
{
    for (size_t i = from + 1; i < values.size(); ++i)
        if (values[i - 1] < level && values[i] >= level)
            return (double) (i - 1) + (level - values[i - 1]) / (values[i] - values[i - 1]);
    return -1.0;
}

// The first time at which `values` falls to `level`, searching from `from`; -1 if never.
inline double firstFallTo (const std::vector<double>& values, size_t from, double level)
{
    for (size_t i = from + 1; i < values.size(); ++i)
        if (values[i - 1] > level && values[i] <= level)
            return (double) (i - 1) + (values[i - 1] - level) / (values[i - 1] - values[i]);
    return -1.0;
}
} // namespace tarnavel::test

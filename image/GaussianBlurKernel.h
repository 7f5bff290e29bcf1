#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A separable Gaussian blur: N half-kernel weights w[0..N-1], the full kernel having 2N - 1 taps with
// weight w[|d|] at offset d. Edges repeat the border pixel; each pass truncates toward zero.
class GaussianBlurKernel
{
public:
    // sigma = (N - 1) / 2, w[d] = exp(-d^2 / (2 sigma^2)), normalised so the full kernel sums to 1.
    explicit GaussianBlurKernel (int size);

    // A new image of the same size and format: the horizontal pass, then the vertical pass on its result.
    juce::Image apply (const juce::Image& source) const;

    const std::vector<float>& weights() const noexcept { return halfKernel; }

private:
    std::vector<float> halfKernel;
};

/*
 * Builds normalised half-kernel weights from a size and blurs with them in two passes. Each row is
 * padded by repeating its edge pixels, summed into a float buffer and truncated toward zero. Each
 * column of that buffer is then summed with clamped row indices, truncated and limited to bytes.
 * The pixel stride serves as the channel count, so every byte of a pixel, alpha included, is
 * blurred alike.
 */
#include "GaussianBlurKernel.h"

#include <cmath>

// A size below 1 becomes 1.
GaussianBlurKernel::GaussianBlurKernel (int size) : halfKernel ((size_t) juce::jmax (1, size))
{
    const int n = (int) halfKernel.size();
    // Size 1 gives sigma 0 and a single weight of 1, an unchanged copy. Size 3 gives sigma 1, raw
    // weights 1, 0.6065 and 0.1353, and after scaling about 0.4026, 0.2442 and 0.0545, which sum
    // to 1 over the five taps.
    const double sigma = (n - 1) / 2.0;
    for (int d = 0; d < n; ++d)
        halfKernel[(size_t) d] = sigma > 0.0 ? (float) std::exp (-(double) (d * d) / (2.0 * sigma * sigma)) : 1.0f;

    double sides = 0.0;
    for (int d = 1; d < n; ++d)
        sides += halfKernel[(size_t) d];
    // Each off-centre weight is used at both +d and -d, hence the doubled sides.
    const auto scale = (float) (1.0 / (halfKernel[0] + 2.0 * sides));
    for (auto& w : halfKernel)
        w *= scale;
}

juce::Image GaussianBlurKernel::apply (const juce::Image& source) const
{
    const int width = source.getWidth(), height = source.getHeight();
    juce::Image result (source.getFormat(), width, height, false);
    // An empty image is returned before any buffer is sized.
    if (width <= 0 || height <= 0)
        return result;

    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
    const int channels = in.pixelStride;
    const int reach = (int) halfKernel.size() - 1;
    const int rowValues = width * channels;

    // Each output value sums its taps from d = -reach to reach in float, in that order. The loops run over
    // whole rows for each tap so that the independent sums proceed side by side.
    std::vector<float> horizontal ((size_t) rowValues * (size_t) height);
    std::vector<float> padded ((size_t) (width + 2 * reach) * (size_t) channels);
    std::vector<float> sum ((size_t) rowValues);

    for (int y = 0; y < height; ++y)
    {
        const uint8_t* line = in.getLinePointer (y);
        for (int x = -reach; x < width + reach; ++x)
            for (int c = 0; c < channels; ++c)
                padded[(size_t) ((x + reach) * channels + c)] = line[juce::jlimit (0, width - 1, x) * channels + c];

        std::fill (sum.begin(), sum.end(), 0.0f);
        for (int d = -reach; d <= reach; ++d)
        {
            const float w = halfKernel[(size_t) std::abs (d)];
            const float* taps = padded.data() + (d + reach) * channels;
            for (int i = 0; i < rowValues; ++i)
                sum[(size_t) i] += w * taps[i];
        }

        float* row = horizontal.data() + (size_t) y * (size_t) rowValues;
        for (int i = 0; i < rowValues; ++i)
            row[i] = std::trunc (sum[(size_t) i]);
    }

    for (int y = 0; y < height; ++y)
    {
        std::fill (sum.begin(), sum.end(), 0.0f);
        for (int d = -reach; d <= reach; ++d)
        {
            const float w = halfKernel[(size_t) std::abs (d)];
            const float* taps = horizontal.data() + (size_t) juce::jlimit (0, height - 1, y + d) * (size_t) rowValues;
            for (int i = 0; i < rowValues; ++i)
                sum[(size_t) i] += w * taps[i];
        }

        uint8_t* line = out.getLinePointer (y);
        for (int i = 0; i < rowValues; ++i)
            line[i] = (uint8_t) juce::jlimit (0.0f, 255.0f, std::trunc (sum[(size_t) i]));
    }
    return result;
}

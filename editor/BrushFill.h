#pragma once

#include <juce_graphics/juce_graphics.h>

// The fill of the brush, shared by the dabs on the pictures and the footprint of the brush cursor.
namespace brush_fill
{
// The colour with its alpha byte replaced by the integer part of 255 * alpha (0 at or below 0, 255 at or above 1).
inline juce::Colour withAlpha (juce::Colour colour, float alpha)
{
    const auto byte = alpha <= 0.0f ? 0 : alpha >= 1.0f ? 255 : (int) (255.0f * alpha);
    return colour.withAlpha ((juce::uint8) byte);
}

// Solid, or for the soft brush a radial fade from full strength at the centre to nothing at distance radius.
inline juce::FillType make (juce::Colour colour, float opacity, bool soft, juce::Point<float> centre, float radius)
{
    if (! soft)
        return juce::FillType (withAlpha (colour, opacity));

    return juce::FillType (juce::ColourGradient (withAlpha (colour, opacity), centre, withAlpha (colour, 0.0f),
                                                 centre.translated (radius, 0.0f), true));
}
} // namespace brush_fill

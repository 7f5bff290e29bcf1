#pragma once

#include "plugin/TarnavelPlugin.h"

#include <cstdint>
#include <memory>
#include <vector>

// Small fixtures for picture and state tests: a plug-in on the heap, patterned pictures, pixel and table copies.
namespace testpictures
{
inline std::unique_ptr<TarnavelPlugin> makePlugin() { return std::make_unique<TarnavelPlugin>(); }

// Every byte of every pixel from a fixed pseudo-random sequence, different for each seed.
inline void fillPattern (juce::Image picture, uint32_t seed)
{
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
    uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            state = state * 1664525u + 1013904223u;
            pixels.setPixelColour (
                x, y, juce::Colour ((uint8_t) (state >> 8), (uint8_t) (state >> 16), (uint8_t) (state >> 24)));
        }
}

inline void fillWith (juce::Image picture, juce::Colour colour)
{
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            pixels.setPixelColour (x, y, colour);
}

// The pixels as 0xRRGGBB values, sample order (x + 256 y).
inline std::vector<uint32_t> pixelValues (const juce::Image& picture)
{
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    std::vector<uint32_t> values;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            values.push_back (pixels.getPixelColour (x, y).getARGB() & 0xffffffu);
    return values;
}

inline uint32_t pixelAt (const juce::Image& picture, int x, int y)
{
    return picture.getPixelAt (x, y).getARGB() & 0xffffffu;
}

inline std::vector<float> brightnessTable (const TarnavelPlugin& plugin, int picture)
{
    const auto& tables = plugin.getEngine().pictureTables (picture);
    return std::vector<float> (std::begin (tables.brightness), std::end (tables.brightness));
}

inline void setBrightnessTable (TarnavelPlugin& plugin, int picture, const std::vector<float>& values)
{
    auto& tables = plugin.getEngine().pictureTables (picture);
    for (size_t i = 0; i < values.size(); ++i)
        tables.brightness[i].store (values[i]);
}
} // namespace testpictures

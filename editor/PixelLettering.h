#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>
#include <string_view>

// Pixel-lettered text as filled outlines: each run of connected '#' cells of a bitmap becomes one closed
// axis-aligned polygon on whole pixels, each hole one polygon wound the other way, so the path filled with
// the non-zero rule covers exactly the '#' pixels.
namespace pixel_lettering
{
// Adds the outlines of a bitmap whose rows are given top to bottom, column 0 at x = left.
void addBitmap (juce::Path& path, std::initializer_list<std::string_view> rows, int left, int top);

// Adds a word in the bold capital style of the title, letters three columns apart, starting at (left, top).
// Returns the x just right of the last letter. Letters without a glyph are skipped.
int addTitleWord (juce::Path& path, std::string_view capitals, int left, int top);
} // namespace pixel_lettering

/*
 * Places the editor's children at fixed pixel positions and draws the backdrop under them. resized
 * lays out the panels, envelopes, brush bar and single controls, then clears and rebuilds the
 * title, wire and caption paths. paint fills these in a fixed order where later drawing covers
 * earlier. Text labels come from two tables: the picture-1 column letters are drawn before the
 * right wire and all others after it. Each caption is narrowed rather than cut when its font runs
 * wider than its rectangle.
 */
#include "PixelLettering.h"
#include "TarnavelEditor.h"

#include <cmath>

using namespace juce;

namespace
{
// A caption in editor pixels, centred in the rectangle x, y, w, h. Bold captions use a bold font
// of height 15 and the rest a plain one of height 10.7; the colour is ARGB.
struct Label
{
    const char* text;
    int x, y, w, h;
    bool bold;
    uint32 colour;
};

// ARGB values with full alpha.
constexpr uint32 labelGrey = 0xffb9b9b9, black = 0xff000000;

// Letters in the middle of the knobs of the picture-1 modulation column, drawn before the right wire.
const Label columnLabels[] {
    { "F", 272, 74, 17, 18, true, labelGrey },   { "P", 272, 95, 17, 18, true, 0xffb8b8b8 },
    { "A", 272, 116, 17, 18, true, labelGrey },  { "&", 272, 135, 17, 18, true, labelGrey },
    { "|", 272, 156, 17, 18, true, labelGrey },  { "^", 272, 176, 17, 18, true, labelGrey },
    { "<-", 272, 196, 17, 18, true, labelGrey }, { "<-", 272, 216, 17, 18, true, labelGrey },
};

// Drawn after the right wire, so these lie over it: the second column's letters, the envelope
// letters and the captions under the knobs.
const Label otherLabels[] {
    { "F", 568, 74, 17, 18, true, labelGrey },
    { "P", 568, 95, 17, 18, true, labelGrey },
    { "A", 568, 116, 17, 18, true, labelGrey },
    { "&", 568, 135, 17, 18, true, labelGrey },
    { "|", 568, 156, 17, 18, true, labelGrey },
    { "^", 568, 176, 17, 18, true, labelGrey },
    { "A", 15, 275, 17, 18, true, black },
    { "D", 39, 275, 17, 18, true, black },
    { "S", 63, 275, 17, 18, true, black },
    { "R", 86, 275, 17, 18, true, black },
    { "A", 299, 275, 17, 18, true, black },
    { "D", 323, 275, 17, 18, true, black },
    { "S", 347, 275, 17, 18, true, black },
    { "R", 370, 275, 17, 18, true, black },
    { "cutoff", 14, 339, 31, 12, false, black },
    { "resonance", 54, 339, 48, 12, false, black },
    { "volume", 118, 339, 38, 12, false, black },
    { "pitch", 171, 323, 31, 12, false, black },
    { "pitch", 358, 323, 31, 12, false, black },
    { "pitch", 562, 323, 31, 12, false, black },
    { "osc1 < - - - - - - - - - - - > osc2", 205, 325, 150, 10, false, black },
    { "A", 559, 256, 17, 18, true, black },
    { "D", 579, 256, 17, 18, true, black },
    { "S", 559, 277, 17, 18, true, black },
    { "R", 579, 277, 17, 18, true, black },
    { "D", 569, 205, 17, 18, true, labelGrey },
    { "PB Range:", 197, 279, 46, 12, false, black },
    { "wave", 556, 52, 40, 18, false, 0xff808080 },
    { "mix", 549, 244, 31, 12, false, black },
    { "pan", 571, 244, 31, 12, false, black },
};

// A caption wider than its rectangle is narrowed to fit instead of being cut short: where the typeface asked for
// is missing (as on Linux), the fallback's glyphs can be wider than the design counted on. Captions that fit keep
// their font as it is.
Font narrowedToFit (Font font, const char* text, int width)
{
    const auto natural = font.getStringWidthFloat (text);
    if (natural > (float) width)
        font.setHorizontalScale (std::floor (100.0f * (float) width / natural) / 100.0f);
    return font;
}

// A template over the array size, so each table is passed whole without a separate count.
template <size_t count>
void drawLabels (Graphics& g, const Label (&labels)[count])
{
    for (const auto& label : labels)
    {
        g.setColour (Colour (label.colour));
        g.setFont (narrowedToFit (label.bold ? Font (15.0f, Font::bold) : Font (10.7f), label.text, label.w));
        g.drawText (label.text, label.x, label.y, label.w, label.h, Justification::centred, true);
    }
}

// The first point starts a new sub-path and each later one adds a line; an empty list adds
// nothing.
void addPolyline (Path& path, std::initializer_list<Point<float>> points)
{
    for (auto p = points.begin(); p != points.end(); ++p)
    {
        if (p == points.begin())
            path.startNewSubPath (*p);
        else
            path.lineTo (*p);
    }
}

// A one-pixel border inside the rectangle.
void outline (Graphics& g, int x, int y, int w, int h, uint32 colour)
{
    g.setColour (Colour (colour));
    g.drawRect (x, y, w, h, 1);
}

// Fill first, then the border over its edge.
void panel (Graphics& g, int x, int y, int w, int h, uint32 fill, uint32 border)
{
    g.setColour (Colour (fill));
    g.fillRect (x, y, w, h);
    outline (g, x, y, w, h, border);
}

// Five-pixel wires with mitered corners and flat, unextended ends.
const PathStrokeType wireStroke (5.0f, PathStrokeType::mitered, PathStrokeType::butt);
} // namespace

// The panels, envelopes and brush bar place their own children; the single controls below get
// fixed rectangles.
void TarnavelEditor::resized()
{
    for (auto& panel : pictures)
        panel.layOut();
    envelopes[0].placeInRow ({ 11, 272 });
    envelopes[1].placeInRow ({ 295, 272 });
    envelopes[2].placeInSquare ({ 555, 252 });
    brushBar.layOut();

    // Starts off to the left at a 256 square size; mouseMove keeps that size and centres it on the
    // pointer.
    brushCursor.setBounds (-250, 29, 256, 256);
    osc3MixSlider.setBounds (552, 224, 25, 24);
    stereoSlider.setBounds (574, 224, 25, 24);
    osc3WaveformSlider.setBounds (558, 27, 35, 33);
    pbRangeSlider.setBounds (243, 272, 24, 24);
    cutoffSlider.setBounds (6, 305, 48, 40);
    resonanceSlider.setBounds (54, 305, 48, 40);
    volumeSlider.setBounds (110, 293, 53, 55);
    osc1PitchSlider.setBounds (171, 298, 32, 32);
    osc2PitchSlider.setBounds (358, 298, 32, 32);
    osc3PitchSlider.setBounds (561, 298, 32, 32);
    midi3Button.setBounds (569, 333, 16, 15);
    oscMixSlider.setBounds (206, 307, 150, 24);
    logoButton.setBounds (446, 292, 66, 24);
    glideSlider.setBounds (603, 352, 24, 26);     // outside the window: bound, never reachable
    osc1LevelSlider.setBounds (125, 386, 24, 24); // likewise

    // The paths are cleared first because the calls below only add to them; without this, a second
    // resize would draw everything twice.
    for (auto* path :
         { &titlePath, &leftWirePath, &shapeCaptionPath, &sizeCaptionPath, &opacityCaptionPath, &rightWirePath })
        path->clear();

    pixel_lettering::addTitleWord (titlePath, "TARNAVEL", 410, 280);
    // Each wire is three segments through four corner points.
    addPolyline (leftWirePath, { { 256, 63 }, { 280, 63 }, { 279, 243 }, { 304, 243 } });
    addPolyline (rightWirePath, { { 551, 34 }, { 575, 34 }, { 577, 214 }, { 599, 214 } });

    pixel_lettering::addBitmap (shapeCaptionPath,
                                { "#####.##.##.#####.#####.####....", "##....##.##.##.##.##.##.##....##",
                                  "##....##.##.##.##.##.##.##....##", "#####.#####.#####.#####.###.....",
                                  "...##.##.##.##.##.##....##....##", "...##.##.##.##.##.##....##....##",
                                  "#####.##.##.##.##.##....####...." },
                                6, 364);
    pixel_lettering::addBitmap (sizeCaptionPath,
                                { "#####.##.#####.#####..", "##....##....##.##....#", "##....##....##.##....#",
                                  "#####.##...#...###....", "...##.##.##....##....#", "...##.##.##....##....#",
                                  "#####.##.#####.#####.." },
                                148, 364);
    pixel_lettering::addBitmap (
        opacityCaptionPath,
        { "#####.#####.#####.#####.##.#####.#..##..", "##.##.##.##.##.##.##....##...#...#..##.#",
          "##.##.##.##.##.##.##....##...#...#..##.#", "##.##.#####.#####.##....##...#...#####..",
          "##.##.##....##.##.##....##...#......##.#", "##.##.##....##.##.##....##...#......##.#",
          "#####.##....##.##.#####.##...#...#####.." },
        250, 364);
}

// Order matters: each step covers what came before, and the child controls are drawn on top of all
// of it.
void TarnavelEditor::paint (Graphics& g)
{
    // A vertical gradient between y 224 and y 304, filled over the whole editor.
    g.setGradientFill (
        ColourGradient (Colour (0xff252846), 280.0f, 224.0f, Colour (0xff7d7d7d), 280.0f, 304.0f, false));
    g.fillRect (0, 0, getWidth(), getHeight());

    g.setColour (Colour (0xff000000));
    // A black block behind the title lettering, which is filled in next.
    g.fillRect (407, 197, 144, 99);
    g.setColour (Colour (0xff666250));
    g.fillPath (titlePath);

    g.setColour (Colours::black);
    g.strokePath (leftWirePath, wireStroke);

    panel (g, 392, 318, 168, 62, 0xffbfbfbf, 0xff636363);
    panel (g, 205, 310, 151, 26, 0x753b3b3b, 0xff505050);
    outline (g, 293, 272, 99, 24, 0xff666666);
    outline (g, 9, 272, 99, 24, 0xff666666);

    g.setColour (Colours::black);
    // Black 258-pixel squares behind the two pictures.
    g.fillRect (293, 15, 258, 258);
    g.fillRect (9, 15, 258, 258);

    // The strip behind the shape, size and opacity captions, which are filled black just after.
    panel (g, 1, 353, 599, 27, 0xffbfbfbf, 0xff636363);

    g.setColour (Colours::black);
    g.fillPath (shapeCaptionPath);
    g.fillPath (sizeCaptionPath);
    g.fillPath (opacityCaptionPath);

    // Column letters come before the right wire so the wire is drawn over them.
    drawLabels (g, columnLabels);

    g.setColour (Colours::black);
    g.strokePath (rightWirePath, wireStroke);

    drawLabels (g, otherLabels);
}

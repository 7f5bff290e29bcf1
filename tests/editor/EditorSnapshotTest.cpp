/*
 * Checks the editor's drawn look pixel by pixel. Full snapshots, children included, cover the
 * gradient, frames, captions, sliders and knobs. Backdrop-only paints cover the label shading, the
 * narrowed caption and the repeatability of resized. The widget tests draw a ZorvButton, a
 * ZorvImageComponent and the brush cursor on their own. Each test builds its own EditorFixture,
 * and the helpers keep no state between calls.
 */
#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace juce;

namespace
{
// The colour every '.' of a caption bitmap must match, also seen on the radius bar past its thumb.
const Colour brushBarGrey (0xffbfbfbf);

// Calls only the editor's own paint, so child components such as knobs and sliders are absent; the
// true argument starts the image cleared to transparent.
Image backdropOnly (TarnavelEditor& editor)
{
    Image image (Image::ARGB, 600, 380, true);
    Graphics g (image);
    editor.paint (g);
    return image;
}

// Compares a pixel-lettered caption with its bitmap: '#' black, '.' the brush bar's grey.
void expectCaption (const Image& image, int left, int top, std::initializer_list<std::string_view> rows)
{
    // Bitmap row i is checked against image row top + i and character x against column left + x,
    // so a 32-character row spans columns left to left + 31.
    int y = top;
    for (const auto row : rows)
    {
        for (int x = 0; x < (int) row.size(); ++x)
            EXPECT_EQ (image.getPixelAt (left + x, y), row[(size_t) x] == '#' ? Colours::black : brushBarGrey)
                << "pixel " << left + x << ", " << y;
        ++y;
    }
}

// The brightest red channel in a rectangle: the colour of a label's fully covered pixels.
int brightestRed (const Image& image, Rectangle<int> area)
{
    // Starts at 0, so an empty rectangle yields 0.
    int brightest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            brightest = jmax (brightest, (int) image.getPixelAt (x, y).getRed());
    return brightest;
}
} // namespace

TEST (EditorSnapshot, BackdropPanelsCaptionsAndControls)
{
    EditorFixture f;
    auto& editor = *f.editor;
    // Scale 1 with children included, so the snapshot must be exactly the editor's 600 x 380
    // bounds.
    const auto snapshot = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    ASSERT_EQ (snapshot.getBounds(), Rectangle<int> (0, 0, 600, 380));

    const auto written = File (TARNAVEL_SNAPSHOT_FOLDER).getChildFile ("editor.png");
    // FileOutputStream writes after any existing content, so the older file is deleted first to
    // leave a single PNG.
    written.deleteFile();
    FileOutputStream out (written);
    ASSERT_TRUE (PNGImageFormat().writeImageToStream (snapshot, out));

    // The gradient: its first colour above y 224, its second below y 304.
    EXPECT_EQ (snapshot.getPixelAt (4, 150), Colour (0xff252846));
    EXPECT_EQ (snapshot.getPixelAt (3, 310), Colour (0xff7d7d7d));

    // The black title band below picture 2's frame, with the olive title lettering in it.
    EXPECT_EQ (snapshot.getPixelAt (408, 274), Colours::black);
    EXPECT_EQ (snapshot.getPixelAt (440, 294), Colours::black);
    // With (411, 280) and (411, 286) olive and (410, 281) black, the T's stem sits in column 411.
    EXPECT_EQ (snapshot.getPixelAt (411, 280), Colour (0xff666250)) << "top bar of the T";
    EXPECT_EQ (snapshot.getPixelAt (410, 281), Colours::black) << "beside the T's stem";
    EXPECT_EQ (snapshot.getPixelAt (411, 286), Colour (0xff666250)) << "foot of the T's stem";

    // The two black 258 x 258 frames around the grey pictures.
    for (const int left : { 9, 293 })
    {
        // A 258-wide frame from left covers columns left to left + 257, so left + 258 must already
        // be outside it.
        EXPECT_EQ (snapshot.getPixelAt (left + 257, 15), Colours::black);
        EXPECT_EQ (snapshot.getPixelAt (left, 272), Colours::black);
        // Column left + 128, row 143 lies inside the picture, near its middle.
        EXPECT_EQ (snapshot.getPixelAt (left + 128, 143), Colour (0xff7f7f7f));
        EXPECT_NE (snapshot.getPixelAt (left + 258, 100), Colours::black) << "the frame ends there";
    }

    // Three captions, each seven rows tall at y 364, at x 6, 148 and 250, with widths 32, 22 and
    // 40.
    expectCaption (snapshot, 6, 364,
                   { "#####.##.##.#####.#####.####....", "##....##.##.##.##.##.##.##....##",
                     "##....##.##.##.##.##.##.##....##", "#####.#####.#####.#####.###.....",
                     "...##.##.##.##.##.##....##....##", "...##.##.##.##.##.##....##....##",
                     "#####.##.##.##.##.##....####...." });
    expectCaption (snapshot, 148, 364,
                   { "#####.##.#####.#####..", "##....##....##.##....#", "##....##....##.##....#",
                     "#####.##...#...###....", "...##.##.##....##....#", "...##.##.##....##....#",
                     "#####.##.#####.#####.." });
    expectCaption (snapshot, 250, 364,
                   { "#####.#####.#####.#####.##.#####.#..##..", "##.##.##.##.##.##.##....##...#...#..##.#",
                     "##.##.##.##.##.##.##....##...#...#..##.#", "##.##.#####.#####.##....##...#...#####..",
                     "##.##.##....##.##.##....##...#......##.#", "##.##.##....##.##.##....##...#......##.#",
                     "#####.##....##.##.#####.##...#...#####.." });

    // Bar sliders run over the 68 pixels inside the framework's 1-pixel frame: the radius bar's thumb
    // (6 of 128) is at 4.19, so it fills pixels 1 to 3; the opacity bar (1) fills them all.
    EXPECT_EQ (snapshot.getPixelAt (174, 366), Colours::black);
    // Traced: 68 × 6 / 128 is 3.19, plus the 1-pixel frame gives 4.19. Column 174 is the bar's
    // black frame, 175 to 177 are its filled pixels 1 to 3, and 178 shows the grey.
    EXPECT_EQ (snapshot.getPixelAt (175, 366), Colours::white);
    EXPECT_EQ (snapshot.getPixelAt (177, 366), Colours::white);
    EXPECT_EQ (snapshot.getPixelAt (178, 366), brushBarGrey);
    // The opacity bar at its value 1 is white across its whole width.
    EXPECT_EQ (snapshot.getPixelAt (362, 366), Colours::white);

    // A 24 x 24 envelope knob: its ring and pointer are drawn over the backdrop, its middle shows the letter.
    const auto backdrop = backdropOnly (editor);
    // The expected colours are the ring and pointer colours with their alpha scaled the same way
    // as the drawing, laid over the backdrop's own pixel there.
    const auto ringColour = Colour (0x66000000).withMultipliedAlpha (0.7f);
    const auto pointerColour = Colour (0x7f0000ff).withMultipliedAlpha (0.8f);
    // The knob's top-left is (11, 272), so its centre is (23, 284).
    const Point<int> attackCentre (11 + 12, 272 + 12);
    // Eight pixels right and nine left of the centre both fall on the ring; the tolerance of 6
    // absorbs antialiasing.
    for (const auto& [dx, dy] : { std::pair { 8, 0 }, std::pair { -9, 0 } })
    {
        const auto expected = backdrop.getPixelAt (attackCentre.x + dx, attackCentre.y + dy).overlaidWith (ringColour);
        const auto actual = snapshot.getPixelAt (attackCentre.x + dx, attackCentre.y + dy);
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 6);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 6);
    }
    // Attack at its default 0 points to the lower left (1.2 pi), through pixel (-4, +3) from the centre.
    const auto under = backdrop.getPixelAt (attackCentre.x - 4, attackCentre.y + 3);
    const auto pointer = snapshot.getPixelAt (attackCentre.x - 4, attackCentre.y + 3);
    EXPECT_NEAR (pointer.getBlue(), under.overlaidWith (pointerColour).getBlue(), 8);
}

TEST (EditorSnapshot, PLabelIsOneStepDarker)
{
    EditorFixture f;
    const auto backdrop = backdropOnly (*f.editor);

    // The label at (272, 95) must read exactly one step below the other two labels' 0xb9.
    EXPECT_EQ (brightestRed (backdrop, { 272, 74, 17, 18 }), 0xb9);
    EXPECT_EQ (brightestRed (backdrop, { 272, 95, 17, 18 }), 0xb8);
    EXPECT_EQ (brightestRed (backdrop, { 568, 95, 17, 18 }), 0xb9);
}

// "PB Range:" is wider than its 46 pixels in the fallback typeface of Linux: it is narrowed, so it ends with its
// colon (two dots one above the other in the last inked column) instead of an ellipsis (one dot there).
TEST (EditorSnapshot, PitchBendCaptionEndsWithItsColon)
{
    EditorFixture f;
    const auto backdrop = backdropOnly (*f.editor);
    // The rectangle is the caption's 46-pixel width.
    const Rectangle<int> caption (197, 279, 46, 12);
    const auto inked = [&] (int x, int y)
    { return backdrop.getPixelAt (x, y).getRed() + 40 < backdrop.getPixelAt (caption.getRight() + 1, y).getRed(); };

    // Ends as the rightmost inked column; it must lie past the caption's centre, 220.
    int lastColumn = -1;
    for (int x = caption.getX(); x < caption.getRight(); ++x)
        for (int y = caption.getY(); y < caption.getBottom(); ++y)
            if (inked (x, y))
                lastColumn = x;
    ASSERT_GT (lastColumn, caption.getCentreX());

    // Counts where runs of ink start down the last column: 2 for a colon, 1 for an ellipsis. At
    // the top row, y - 1 reads row 278 just above the caption.
    int dots = 0;
    for (int y = caption.getY(); y < caption.getBottom(); ++y)
        dots += inked (lastColumn, y) && ! inked (lastColumn, y - 1) ? 1 : 0;
    EXPECT_EQ (dots, 2) << "last inked column " << lastColumn;
}

TEST (EditorSnapshot, ResizedTwiceBuildsTheSameBackdrop)
{
    EditorFixture f;
    const auto once = backdropOnly (*f.editor);
    // Two more resized calls must leave all 600 × 380 backdrop pixels equal to the first paint.
    f.editor->resized();
    f.editor->resized();
    const auto twice = backdropOnly (*f.editor);

    for (int y = 0; y < 380; ++y)
        for (int x = 0; x < 600; ++x)
            ASSERT_EQ (once.getPixelAt (x, y), twice.getPixelAt (x, y)) << x << ", " << y;
}

//==============================================================================
TEST (Widgets, LogoIsScaledToFitOnWholePixels)
{
    ZorvButton button;
    button.setSize (66, 24);
    // The logo image is 139 × 78.
    ASSERT_EQ (button.logo.getBounds(), Rectangle<int> (0, 0, 139, 78));

    const auto normal = button.createComponentSnapshot (button.getLocalBounds());
    // 139 x 78 scaled by 24 / 78 is 42.8 x 24, centred from x 11.6: drawn as 43 x 24 at x 12.
    EXPECT_EQ (normal.getPixelAt (11, 12).getAlpha(), 0);
    EXPECT_GT (normal.getPixelAt (12, 12).getAlpha(), 200);
    EXPECT_GT (normal.getPixelAt (54, 12).getAlpha(), 200);
    EXPECT_EQ (normal.getPixelAt (55, 12).getAlpha(), 0);

    // Pressed and toggled on, row 12 must match the normal drawing in every column.
    button.setState (Button::buttonDown);
    button.setToggleState (true, dontSendNotification);
    const auto pressed = button.createComponentSnapshot (button.getLocalBounds());
    for (int x = 0; x < 66; ++x)
        EXPECT_EQ (pressed.getPixelAt (x, 12), normal.getPixelAt (x, 12));
}

TEST (Widgets, MarkersAreRingsAroundTheirPixel)
{
    struct Case
    {
        // A marker is y × 256 + x: 65535 is (255, 255), 256 is (0, 1) and 0 is (0, 0). Each ring
        // point lies 2 pixels from its marker, and each off point 4 pixels away.
        int32_t marker;
        Point<int> onRing, offRing;
    };
    const Case cases[] { { 65535, { 253, 255 }, { 250, 255 } },
                         { 256, { 2, 1 }, { 4, 1 } },
                         { 0, { 2, 0 }, { 4, 0 } } };

    for (const auto& c : cases)
    {
        ZorvImageComponent view;
        view.setSize (256, 256);
        view.startMarker = c.marker;
        // Row 300 lies below the 256 rows, so only the start marker is drawn.
        view.endMarker = 300 * 256; // off the picture
        Image image (Image::ARGB, 256, 256, true);
        Graphics g (image);
        view.paint (g);

        const auto ring = image.getPixelAt (c.onRing.x, c.onRing.y);
        // The ring is green with no red; the off point stays transparent.
        EXPECT_GT (ring.getGreen(), 0x60) << c.marker;
        EXPECT_EQ (ring.getRed(), 0) << c.marker;
        EXPECT_EQ (image.getPixelAt (c.offRing.x, c.offRing.y).getAlpha(), 0) << c.marker;
    }
}

TEST (Widgets, BrushCursorShowsTheFootprintAtItsRealSize)
{
    EditorFixture f;
    auto& e = *f.editor;
    const auto cursor = e.brushCursor.getCursorImage();
    const auto alphaAt = [&] (int x, int y) { return (int) cursor.getPixelAt (x, y).getAlpha(); };

    e.buttonClicked (&e.brushBar.squareButton);
    // At the default radius of 6, the square brush is opaque from 122 to 133, twelve pixels around
    // the centre, and transparent at 121 and 134.
    EXPECT_EQ (alphaAt (122, 122), 255);
    EXPECT_EQ (alphaAt (133, 133), 255);
    EXPECT_EQ (alphaAt (121, 128), 0);
    EXPECT_EQ (alphaAt (134, 128), 0);

    e.brushBar.radiusSlider.setValue (0.0, sendNotificationSync);
    // Radius 0 leaves the whole 16 × 16 area around the centre transparent.
    for (int y = 120; y < 136; ++y)
        for (int x = 120; x < 136; ++x)
            ASSERT_EQ (alphaAt (x, y), 0) << "a square of size 0 shows nothing";

    e.buttonClicked (&e.brushBar.circleButton);
    e.brushBar.radiusSlider.setValue (128.0, sendNotificationSync);
    // A circle of radius 128 reaches (128, 1) and (1, 128) but not the corner (0, 0).
    EXPECT_EQ (alphaAt (128, 1), 255);
    EXPECT_EQ (alphaAt (1, 128), 255);
    EXPECT_EQ (alphaAt (0, 0), 0) << "outside the circle";

    e.buttonClicked (&e.brushBar.softButton);
    // The soft brush is above 240 alpha at the centre and below 10 at (128, 3), near its rim.
    EXPECT_GT (alphaAt (128, 128), 240) << "full strength in the middle";
    EXPECT_LT (alphaAt (128, 3), 10) << "fading to nothing at the rim";
}

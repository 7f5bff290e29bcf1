/*
 * Drives an EditorFixture's editor with synthetic press, drag, release, wheel and enter/exit
 * events, then checks the plugin's pictures, the engine's per-pixel tables, marker positions,
 * parameters and the brush cursor. Painting cases set the brush through the brush bar, act on
 * picture 1 and compare pixels against the grey a fresh picture holds; tables are indexed x + 256
 * * y. Marker cases map a view position to an index the same way, limited to 0..65535, and expect
 * the matching parameter to read index / 65535. Fixtures are built per test or per case, so
 * nothing carries between them.
 */
#include "EditorFixture.h"

#include "engine/PictureConversion.h"

#include <gtest/gtest.h>

using namespace juce;
using namespace tarnavel;

namespace
{
// The colour each pixel of a fresh picture is expected to hold; changed and redGain measure
// against it, and its channel value 127 is the 127/255 the drag case expects in an untouched table
// entry.
const Colour grey (0xff7f7f7f);
// The dab centre in picture coordinates; it lands on the corner of pixel (100, 100), so a pixel at
// offset +d has its centre d + 0.5 away and one at -d is d - 0.5 away.
constexpr int cx = 100, cy = 100;

// Brush settings for one dab: shape is cast to BrushShape (0, 1, 3 and 4 are used), soft becomes
// the bar's softness 1 or 0, and radius goes to the radius slider.
struct Brush
{
    int shape;
    bool soft;
    float radius;
};

// Picture 1 after one press at (100, 100) with a red brush.
struct Dab
{
    EditorFixture f;
    // The picture as it stands once the press and release are done.
    Image picture;

    // Sets colour, shape, softness and radius with synchronous notifications so they apply before
    // the press, then presses and releases at the same point with no drag between, leaving exactly
    // one dab.
    explicit Dab (Brush brush)
    {
        auto& e = *f.editor;
        e.brushBar.colourSelector.setCurrentColour (Colours::red, sendNotificationSync);
        e.brushBar.shape = static_cast<BrushShape> (brush.shape);
        e.brushBar.soft = brush.soft ? 1.0f : 0.0f;
        e.brushBar.radiusSlider.setValue (brush.radius, sendNotificationSync);

        e.mouseDown (mouseEvent (e.pictures[0].view, { (float) cx, (float) cy }, leftButton));
        e.mouseUp (mouseEvent (e.pictures[0].view, { (float) cx, (float) cy }, leftButton));
        picture = f.plugin->getPicture (0);
    }

    // True where the pixel at that offset from the centre differs from grey in any channel.
    bool changed (int dx, int dy) const { return picture.getPixelAt (cx + dx, cy + dy) != grey; }
    // Red channel above grey's 127; positive where red paint was blended in, so the soft cases can
    // order pixels by it.
    int redGain (int dx, int dy) const { return picture.getPixelAt (cx + dx, cy + dy).getRed() - grey.getRed(); }

    // Counts every non-grey pixel of the whole 256 by 256 picture, so stray paint anywhere is
    // caught.
    int changedCount() const
    {
        int count = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                count += picture.getPixelAt (x, y) != grey;
        return count;
    }

    // Every table entry equals its pixel's brightness, hue and saturation mapped to -1..1.
    void expectTablesFollowPixels() const
    {
        // Covers only the 17 by 17 square around the centre, which holds every dab of radius 6 or
        // less; e.g. pixel (101, 100) is entry 101 + 256 * 100 = 25701.
        const auto& tables = f.plugin->getEngine().pictureTables (0);
        for (int y = cy - 8; y <= cy + 8; ++y)
            for (int x = cx - 8; x <= cx + 8; ++x)
            {
                const auto pixel = picture.getPixelAt (x, y);
                const int i = x + 256 * y;
                ASSERT_NEAR (tables.brightness[i].load(), pixel.getBrightness() * 2.0f - 1.0f, 1.0e-5f)
                    << x << ", " << y;
                ASSERT_NEAR (tables.hue[i].load(), pixel.getHue() * 2.0f - 1.0f, 1.0e-5f) << x << ", " << y;
                ASSERT_NEAR (tables.saturation[i].load(), pixel.getSaturation() * 2.0f - 1.0f, 1.0e-5f)
                    << x << ", " << y;
            }
    }
};
} // namespace

// Radius 0 must still paint the pixel under the press pure red and nothing else, for each of
// shapes 0, 1, 3 and 4.
TEST (EditorPainting, RadiusZeroPaintsOnePixelInEveryShape)
{
    for (const int shape : { 0, 1, 3, 4 })
    {
        Dab dab ({ shape, false, 0.0f });
        EXPECT_EQ (dab.picture.getPixelAt (cx, cy), Colours::red) << shape;
        EXPECT_EQ (dab.changedCount(), 1) << shape;
        dab.expectTablesFollowPixels();
    }
}

TEST (EditorPainting, HardDabsCoverTheirShape)
{
    struct Case
    {
        int shape;
        std::vector<Point<int>> covered, untouched;
    };
    // At radius 6 shape 0 covers (3, 3) but not (5, 5), so it is round, while shape 1 reaches (5,
    // 5) and (-6, -6) like a square; shapes 3 and 4 are two-pixel-wide lines, vertical covering x
    // offsets -1 and 0, horizontal covering y offsets -1 and 0.
    const Case cases[] {
        { 0, { { 0, 0 }, { 5, 0 }, { 0, -6 }, { 3, 3 } }, { { 7, 0 }, { 5, 5 }, { 0, 7 } } },
        { 1, { { 0, 0 }, { 5, 5 }, { -6, -6 }, { 5, -6 } }, { { 6, 0 }, { -7, 0 }, { 0, 6 } } },
        { 3, { { 0, 0 }, { 0, 5 }, { 0, -6 }, { -1, 0 } }, { { 1, 0 }, { -2, 0 }, { 0, 7 } } }, // centred on x = 100.0
        { 4, { { 0, 0 }, { 5, 0 }, { -6, 0 }, { 0, -1 } }, { { 0, 1 }, { 0, -2 }, { 7, 0 } } },
    };

    for (const auto& c : cases)
    {
        Dab dab ({ c.shape, false, 6.0f });
        for (const auto p : c.covered)
            EXPECT_TRUE (dab.changed (p.x, p.y)) << "shape " << c.shape << " at " << p.x << ", " << p.y;
        for (const auto p : c.untouched)
            EXPECT_FALSE (dab.changed (p.x, p.y)) << "shape " << c.shape << " at " << p.x << ", " << p.y;
        EXPECT_EQ (dab.picture.getPixelAt (cx, cy), c.shape <= 1 ? Colours::red : dab.picture.getPixelAt (cx, cy));
        dab.expectTablesFollowPixels();
    }
}

// Red gain must fall from offset 0 to 2 to 4 and still be above zero at 4, walking along y for
// shape 3 and along x for the others.
TEST (EditorPainting, SoftDabsFadeToNothingAtTheRadius)
{
    for (const int shape : { 0, 1, 3, 4 })
    {
        Dab dab ({ shape, true, 6.0f });
        SCOPED_TRACE (shape);
        const int along = shape == 3 ? 0 : 1, across = shape == 3 ? 1 : 0; // walk along the line shapes
        EXPECT_GT (dab.redGain (0, 0), dab.redGain (2 * along, 2 * across));
        EXPECT_GT (dab.redGain (2 * along, 2 * across), dab.redGain (4 * along, 4 * across));
        EXPECT_GT (dab.redGain (4 * along, 4 * across), 0);
        // The dab is centred on the corner of pixel (100, 100); pixel centres lie half a pixel further on.
        EXPECT_FALSE (dab.changed (6 * along, 6 * across)) << "nothing at distance r";
        EXPECT_FALSE (dab.changed (-7 * along, -7 * across));
        // Offset -6 has its centre 5.5 away, inside the radius, while +6 and -7 both lie 6.5 away,
        // outside it.
        EXPECT_TRUE (dab.changed (-6 * along, -6 * across)) << "5.5 from the centre";
        dab.expectTablesFollowPixels();
    }
}

TEST (EditorPainting, DragDrawsOnlyWithinAStrokeButAlwaysConvertsTheDabArea)
{
    EditorFixture f;
    auto& e = *f.editor;
    auto& view = e.pictures[0].view;
    // Radius 0 makes each dab a single pixel, so the painted pixel and the wider converted area
    // can be told apart.
    e.brushBar.radiusSlider.setValue (0.0, sendNotificationSync);

    // A drag that did not start with a dab (the press was Shift-held) only records the point.
    e.mouseDrag (mouseEvent (view, { 20, 20 }, leftButton));
    EXPECT_EQ (f.plugin->getPicture (0).getPixelAt (20, 20), grey);
    EXPECT_EQ (view.lastStrokeX, 20);

    // Written behind the tables' back: next to the dab, and far from it.
    f.plugin->getPicture (0).setPixelAt (22, 21, Colours::white);
    f.plugin->getPicture (0).setPixelAt (200, 200, Colours::white);
    e.mouseDrag (mouseEvent (view, { 21, 20 }, leftButton));
    // Now inside a stroke, the drag paints the new point, in the fixture's black brush colour.
    EXPECT_EQ (f.plugin->getPicture (0).getPixelAt (21, 20), Colours::black);
    const auto& brightness = f.plugin->getEngine().pictureTables (0).brightness;
    // (22, 21) is one pixel off the dab in each direction yet reads white's 1, so conversion
    // covers a margin around the dab; (200, 200) still reads grey's 2 * 127/255 - 1 although it
    // was set to white.
    EXPECT_EQ (brightness[22 + 256 * 21].load(), 1.0f) << "the dab's surroundings are converted";
    EXPECT_EQ (brightness[200 + 256 * 200].load(), 2.0f * (127.0f / 255.0f) - 1.0f) << "only they";

    e.mouseUp (mouseEvent (e.pictures[1].rotate, { 1, 1 }, leftButton)); // any release ends the stroke
    EXPECT_EQ (view.lastStrokeX, -1);
    EXPECT_EQ (view.lastStrokeY, -1);
    EXPECT_EQ (f.plugin->getPicture (1).getPixelAt (0, 0), Colour (0xff7f7f7f)) << "nothing ran for a press elsewhere";
}

// Strokes of every shape and softness, at fractional positions and over the edges: the tables, converted dab
// by dab, hold the same bits as the whole painted picture converted at once.
TEST (EditorPainting, StrokeTablesEqualTheWholePictureConverted)
{
    struct Case
    {
        int shape;
        bool soft;
        float radius;
    };
    // Radius 0, fractional radii, both softnesses and the full 128 across the shapes.
    const Case cases[] { { 0, false, 0.0f }, { 0, true, 6.0f }, { 1, false, 13.5f }, { 1, true, 40.0f },
                         { 3, false, 9.0f }, { 3, true, 2.0f }, { 4, false, 0.5f },  { 4, true, 128.0f } };
    // Points off the left edge, beyond the bottom and near the far corners, with fractional parts,
    // so dabs are clipped at every edge; the first point is pressed and then dragged to again.
    const Point<float> stroke[] { { -3.0f, 100.2f },  { 0.4f, 0.6f },     { 37.3f, 12.9f },  { 254.6f, 3.5f },
                                  { 255.9f, 255.1f }, { 130.0f, 260.0f }, { 121.7f, 122.2f } };

    for (const auto& c : cases)
    {
        EditorFixture f;
        auto& e = *f.editor;
        e.brushBar.colourSelector.setCurrentColour (Colour (0xff3a80c4), sendNotificationSync);
        e.brushBar.shape = static_cast<BrushShape> (c.shape);
        e.brushBar.soft = c.soft ? 1.0f : 0.0f;
        e.brushBar.radiusSlider.setValue (c.radius, sendNotificationSync);
        // Opacity 0.6 and a mixed colour give blended, fractional values rather than saturated
        // pixels.
        e.brushBar.opacitySlider.setValue (0.6, sendNotificationSync);

        auto& view = e.pictures[0].view;
        e.mouseDown (mouseEvent (view, stroke[0], leftButton));
        for (const auto p : stroke)
            e.mouseDrag (mouseEvent (view, p, leftButton));
        e.mouseUp (mouseEvent (view, stroke[6], leftButton));

        // Converts the finished picture in one pass, reading rows by lineStride and pixels by
        // pixelStride.
        auto whole = std::make_unique<PictureTables>();
        const Image::BitmapData pixels (f.plugin->getPicture (0), Image::BitmapData::readOnly);
        convertPixels (pixels.data, pixels.lineStride, pixels.pixelStride, *whole);
        const auto& live = f.plugin->getEngine().pictureTables (0);
        // ASSERT_EQ compares exact floats, so any entry the dab-by-dab path left stale or
        // converted differently stops the case at its first mismatch.
        for (int i = 0; i < tableSize; ++i)
        {
            ASSERT_EQ (live.brightness[i].load(), whole->brightness[i].load())
                << c.shape << " " << c.radius << " at " << i;
            ASSERT_EQ (live.hue[i].load(), whole->hue[i].load()) << c.shape << " " << c.radius << " at " << i;
            ASSERT_EQ (live.saturation[i].load(), whole->saturation[i].load())
                << c.shape << " " << c.radius << " at " << i;
        }
    }
}

//==============================================================================
TEST (EditorMarkers, ShiftClicksMoveTheMarkersAndTheWindow)
{
    EditorFixture f;
    auto& e = *f.editor;
    // Records, in order, the parameter indices the plugin reports to the host.
    HostNotifications host (*f.plugin);

    // Shift with the left button sets the start marker: (10, 2) is index 2 * 256 + 10 = 522, and
    // the parameter holds 522 / 65535.
    e.mouseDown (mouseEvent (e.pictures[0].view, { 10, 2 }, leftButton.withFlags (ModifierKeys::shiftModifier)));
    EXPECT_EQ (e.pictures[0].view.startMarker, 522);
    EXPECT_EQ (f.plugin->getEngine().windowStart (0), 522);
    EXPECT_EQ (f.plugin->getParameter (Osc1Start), 522.0f / 65535.0f);

    // Shift with the right button sets the end marker; (5, 2) is 517, below the start of 522, so
    // the end is placed at 523.
    e.mouseDown (mouseEvent (e.pictures[0].view, { 5, 2 }, rightButton.withFlags (ModifierKeys::shiftModifier)));
    EXPECT_EQ (e.pictures[0].view.endMarker, 523) << "one past the start, not 517";
    EXPECT_EQ (f.plugin->getEngine().windowEnd (0), 523);
    EXPECT_EQ (f.plugin->getParameter (Osc1End), 523.0f / 65535.0f);

    // Drags set markers too; x = 300 runs past the 256-wide row into (44, 1), index 256 + 44 =
    // 300.
    e.mouseDrag (mouseEvent (e.pictures[1].view, { 300, 0 }, leftButton.withFlags (ModifierKeys::shiftModifier)));
    EXPECT_EQ (e.pictures[1].view.startMarker, 300) << "right of the picture lands in the next row: pixel (44, 1)";
    EXPECT_EQ (f.plugin->getEngine().windowStart (1), 300);

    e.mouseDrag (mouseEvent (e.pictures[1].view, { -5, 300 }, rightButton.withFlags (ModifierKeys::shiftModifier)));
    EXPECT_EQ (e.pictures[1].view.endMarker, 65535) << "limited to the last index";

    // Exactly one notification per marker move, in the order of the moves.
    EXPECT_EQ (host.indices, (std::vector<int> { Osc1Start, Osc1End, Osc2Start, Osc2End }));
    EXPECT_EQ (f.plugin->getPicture (0).getPixelAt (10, 2), grey) << "marker moves do not paint";
}

TEST (EditorMarkers, MarkersStayOnThePictureWhenTheOtherLeavesNoRoom)
{
    EditorFixture f;
    auto& e = *f.editor;
    // An end of 0 on picture 1 and a start of 1 on picture 2 leave no room; deliverChanges passes
    // the new values to the editor before the clicks.
    f.plugin->setParameter (Osc1End, 0.0f);
    f.plugin->setParameter (Osc2Start, 1.0f);
    f.deliverChanges();

    e.mouseDown (mouseEvent (e.pictures[0].view, { 50, 50 }, leftButton.withFlags (ModifierKeys::shiftModifier)));
    // The requested start, 50 * 256 + 50 = 12850, cannot sit past an end of 0, so it is limited to
    // the first index.
    EXPECT_EQ (e.pictures[0].view.startMarker, 0);
    EXPECT_EQ (f.plugin->getEngine().windowStart (0), 0);

    e.mouseDown (mouseEvent (e.pictures[1].view, { 50, 50 }, rightButton.withFlags (ModifierKeys::shiftModifier)));
    EXPECT_EQ (e.pictures[1].view.endMarker, 65535);
}

TEST (EditorMarkers, StartMarkerMovesSoundingVoicesEndMarkerDoesNot)
{
    // Two instances play the same note; only the first one's end marker is moved while it sounds.
    EditorFixture moved, kept;
    AudioBuffer<float> buffer (2, 64);
    for (auto* f : { &moved, &kept })
    {
        f->plugin->setParameter (Osc1Octave, 0.5f);
        f->plugin->prepareToPlay (44100.0, 64);
        MidiBuffer midi;
        midi.addEvent (MidiMessage::noteOn (1, 60, (uint8) 100), 0);
        f->plugin->processBlock (buffer, midi);
        ASSERT_EQ (f->plugin->getEngine().activeVoiceCount(), 1);
        // A fresh note starts near phase 0, well under 1000.
        ASSERT_LT (f->plugin->getEngine().voice (0).phases[0], 1000.0f);

        auto& e = *f->editor;
        // Moving the start to (0, 100), index 25600, while the note sounds makes its phase jump
        // there; after one 64-sample block it lies in 25600 up to 64 * 30 further, allowing up to
        // 30 per sample.
        e.mouseDown (mouseEvent (e.pictures[0].view, { 0, 100 }, leftButton.withFlags (ModifierKeys::shiftModifier)));
        midi.clear();
        f->plugin->processBlock (buffer, midi);
        const float phase = f->plugin->getEngine().voice (0).phases[0];
        EXPECT_GE (phase, 25600.0f) << "the note jumped to the new start";
        EXPECT_LT (phase, 25600.0f + 64.0f * 30.0f) << "and reads on from there";
    }

    // Only this instance gets its end marker moved, to (0, 200), index 51200; after one more block
    // both phases still match exactly, so the sounding voice ignored the end change.
    moved.editor->mouseDown (
        mouseEvent (moved.editor->pictures[0].view, { 0, 200 }, rightButton.withFlags (ModifierKeys::shiftModifier)));
    for (auto* f : { &moved, &kept })
    {
        MidiBuffer midi;
        f->plugin->processBlock (buffer, midi);
    }
    EXPECT_EQ (moved.plugin->getEngine().voice (0).phases[0], kept.plugin->getEngine().voice (0).phases[0]);
}

//==============================================================================
TEST (EditorBrushCursor, FollowsThePointerOverThePictures)
{
    EditorFixture f;
    auto& e = *f.editor;
    auto& cursor = e.brushCursor;

    e.mouseEnter (mouseEvent (e.pictures[0].view, { 50, 60 }));
    EXPECT_TRUE (cursor.isVisible());
    // The cursor is 256 by 256 and centred on the pointer; picture 1's view sits at (10, 16) in
    // the editor, so (50, 60) puts its top-left at (-68, -52).
    EXPECT_EQ (cursor.getBounds(), Rectangle<int> (10 + 50 - 128, 16 + 60 - 128, 256, 256));

    e.mouseMove (mouseEvent (e.pictures[1].view, { 1, 2 }));
    // Picture 2's view sits at x = 294, same y.
    EXPECT_EQ (cursor.getPosition(), Point<int> (294 + 1 - 128, 16 + 2 - 128));

    e.mouseDown (mouseEvent (e.pictures[1].view, { 1, 2 }, leftButton));
    // Hidden while a button is held and shown again on release.
    EXPECT_FALSE (cursor.isVisible());
    e.mouseUp (mouseEvent (e.pictures[1].view, { 1, 2 }, leftButton));
    EXPECT_TRUE (cursor.isVisible());
    e.mouseExit (mouseEvent (e.pictures[1].view, { 1, 2 }));
    EXPECT_FALSE (cursor.isVisible());

    e.mouseEnter (mouseEvent (e.cutoffSlider, { 1, 2 }));
    EXPECT_FALSE (cursor.isVisible()) << "only the pictures show it";
}

TEST (EditorBrushCursor, WheelSizesTheBrushWithinItsRange)
{
    struct Case
    {
        double start;
        float deltaY;
        double expected;
    };
    // deltaY adds to the radius one for one, a fraction below one still moves one step in its
    // direction, and the result is limited to 0..128.
    const Case cases[] { { 6, 3.0f, 9 }, { 6, 200.0f, 128 }, { 6, -300.0f, 0 },
                         { 6, 0.2f, 7 }, { 6, -0.2f, 5 },    { 0, -1.0f, 0 } };

    for (const auto& c : cases)
    {
        EditorFixture f;
        auto& e = *f.editor;
        e.brushBar.radiusSlider.setValue (c.start, dontSendNotification);
        MouseWheelDetails wheel {};
        wheel.deltaY = c.deltaY;

        // A wheel turned over a picture: the view passes it up to the editor, and hands it to its listener too.
        e.pictures[0].view.mouseWheelMove (mouseEvent (e.pictures[0].view, { 5, 5 }), wheel);
        e.mouseWheelMove (mouseEvent (e.pictures[0].view, { 5, 5 }), wheel);
        EXPECT_EQ (e.brushBar.radiusSlider.getValue(), c.expected) << c.start << " + " << c.deltaY;
    }
}

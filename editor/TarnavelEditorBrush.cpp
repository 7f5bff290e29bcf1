/*
 * Draws the brush, both as a preview in the cursor image and as dabs into a picture's shared
 * pixels. paintDab wraps each dab in the history's strokeWillPaint and strokePainted calls, and
 * writes under the pictures' write lock. It records the stroke position and has the plugin convert
 * the changed region even when it draws no dab.
 */
#include "BrushFill.h"
#include "DabArea.h"
#include "TarnavelEditor.h"
#include "WholePixelPlacement.h"

#include "plugin/TarnavelPlugin.h"

using namespace juce;

void TarnavelEditor::updateBrushCursor()
{
    const float r = brushBar.radius;
    // The width is truncated, and s is kept at 1 or more so the image stays valid for a radius
    // below 0.5. Example: radius 3.7 gives n = 7 and s = 7.
    const int n = (int) (2.0f * r);
    const int s = jmax (1, n);

    Image footprint (Image::ARGB, s, s, true);
    {
        Graphics g (footprint);
        g.setFillType (brush_fill::make (brushBar.colour(), brushBar.opacity(), brushBar.soft > 0.0f, { r, r }, r));
        switch (brushBar.shape)
        {
            case BrushShape::circle: g.fillEllipse (0.0f, 0.0f, 2.0f * r, 2.0f * r); break;
            case BrushShape::square: g.fillRect (0, 0, n, n); break;
            case BrushShape::verticalLine: g.drawLine (r, 0.0f, r, (float) s, 1.0f); break;
            case BrushShape::horizontalLine: g.drawLine (0.0f, r, (float) s, r, 1.0f); break;
        }
    }

    auto cursorImage = brushCursor.getCursorImage();
    // Clearing first removes the previous brush, which may have been larger.
    cursorImage.clear (cursorImage.getBounds());
    Graphics g (cursorImage);
    drawImageOnWholePixels (g, footprint, { 0, 0, 256, 256 },
                            RectanglePlacement::centred | RectanglePlacement::doNotResize);
}

void TarnavelEditor::paintDab (ZorvImageComponent& view, float x, float y, bool drawDab)
{
    auto picture = view.getShownPicture();
    auto& history = plugin.getPictureHistory();
    const auto area = dabArea (x, y, brushBar.radius);
    if (drawDab && picture.isValid())
    {
        // Tells the history which picture is about to change, before any pixel is written.
        history.strokeWillPaint (pictureOf (&view));
        {
            // The shared pixels change under the lock that a restore on a host's thread and a state save take.
            const ScopedLock writing (plugin.getPictures().writeLock());
            const float r = brushBar.radius;
            Graphics g (picture);
            g.setFillType (brush_fill::make (brushBar.colour(), brushBar.opacity(), brushBar.soft > 0.0f, { x, y }, r));
            // A zero radius still paints one pixel at the point.
            if (r == 0.0f)
                g.fillRect (Rectangle<float> (x, y, 1.0f, 1.0f));
            else if (brushBar.shape == BrushShape::circle)
                g.fillEllipse (x - r, y - r, 2.0f * r, 2.0f * r);
            else if (brushBar.shape == BrushShape::square)
                g.fillRect (Rectangle<float> (x - r, y - r, 2.0f * r, 2.0f * r));
            else if (brushBar.shape == BrushShape::verticalLine)
                g.drawLine (x, y - r, x, y + r, 1.0f);
            else if (brushBar.shape == BrushShape::horizontalLine)
                g.drawLine (x - r, y, x + r, y, 1.0f);
        }
        // Runs after the lock is released and reports the dab's area to the history.
        history.strokePainted (area);
    }

    // Recorded even when no dab is drawn, and truncated toward zero.
    view.lastStrokeX = (int32_t) x;
    view.lastStrokeY = (int32_t) y;
    // The region is always converted, whether or not a dab was drawn.
    plugin.convertPictureRegion (pictureOf (&view), area);
}

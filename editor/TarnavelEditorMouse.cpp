#include "TarnavelEditor.h"

#include "engine/WindowRule.h"
#include "plugin/TarnavelPlugin.h"

#include <cmath>

using namespace juce;

namespace
{
constexpr int lastIndex = tarnavel::lastSampleIndex;

// Sample index of a view position: the unclamped x + 256 y, then limited to the picture.
int pixelIndexAt (const MouseEvent& e) { return (int) jlimit<int64> (0, lastIndex, (int64) e.x + 256 * (int64) e.y); }
} // namespace

void TarnavelEditor::handlePicturePress (const MouseEvent& e, bool isDrag)
{
    const int picture = pictureOf (e.eventComponent);
    auto& view = pictures[picture].view;

    if (! isDrag)
        brushCursor.setVisible (false);

    if (e.mods.isShiftDown())
        setMarkerAt (picture, pixelIndexAt (e), e.mods.isRightButtonDown());
    else
        paintDab (view, (float) e.x, (float) e.y, ! isDrag || view.lastStrokeX != -1);

    const int g = jmax (1, roundToInt (brushBar.radius));
    view.repaint (e.x - g, e.y - g, 2 * g, 2 * g);
}

void TarnavelEditor::setMarkerAt (int picture, int index, bool isEnd)
{
    auto& view = pictures[picture].view;
    auto& engine = plugin.getEngine();

    // Each marker stops one short of the other and stays on the picture; the window follows the parameter.
    if (isEnd)
    {
        const int end = jlimit (0, lastIndex, jmax (index, view.startMarker + 1));
        const int parameter = tarnavel::windowEndParameter[picture];
        plugin.setParameterNotifyingHost (parameter, parameter_display::markerHostValue (parameter, end));
    }
    else
    {
        const int start = jlimit (0, lastIndex, jmin (index, view.endMarker - 1));
        const int parameter = tarnavel::windowStartParameter[picture];
        plugin.setParameterNotifyingHost (parameter, parameter_display::markerHostValue (parameter, start));
        // Sounding notes jump to the new start: the marker's own gesture, which automation does not make.
        engine.moveSoundingPhases (picture, (float) engine.windowStart (picture));
    }

    const auto window = engine.window (picture);
    view.startMarker = window.start;
    view.endMarker = window.end;
}

void TarnavelEditor::takeKeyboardFocus()
{
    if (isShowing())
        grabKeyboardFocus();
}

void TarnavelEditor::mouseDown (const MouseEvent& e)
{
    // The pictures never take the keyboard focus themselves: the editor does, for its keys (once it is on screen).
    if (pictureOf (e.eventComponent) >= 0)
    {
        takeKeyboardFocus();
        handlePicturePress (e, false);
    }
    else if (e.eventComponent == this)
    {
        takeKeyboardFocus();
        if (e.mods.isPopupMenu())
            showBackdropMenu();
    }
}

void TarnavelEditor::mouseDrag (const MouseEvent& e)
{
    if (pictureOf (e.eventComponent) >= 0)
        handlePicturePress (e, true);
}

void TarnavelEditor::mouseUp (const MouseEvent& e)
{
    if (pictureOf (e.eventComponent) >= 0)
        brushCursor.setVisible (true);
    else if (e.eventComponent != nullptr && e.eventComponent != this)
        runImageOperation (*e.eventComponent, e.mods);

    for (auto& panel : pictures)
        panel.view.lastStrokeX = panel.view.lastStrokeY = -1;
    plugin.getPictureHistory().endStroke();
}

void TarnavelEditor::mouseMove (const MouseEvent& e)
{
    if (pictureOf (e.eventComponent) < 0)
        return;

    const auto p = e.getEventRelativeTo (this).getPosition();
    const int w = brushCursor.getWidth(), h = brushCursor.getHeight();
    brushCursor.setBounds (p.x - w / 2, p.y - h / 2, w, h);
}

void TarnavelEditor::mouseEnter (const MouseEvent& e)
{
    if (pictureOf (e.eventComponent) < 0)
        return;

    brushCursor.setVisible (true);
    mouseMove (e);
}

void TarnavelEditor::mouseExit (const MouseEvent& e)
{
    if (pictureOf (e.eventComponent) >= 0)
        brushCursor.setVisible (false);
}

void TarnavelEditor::mouseWheelMove (const MouseEvent& e, const MouseWheelDetails& wheel)
{
    // A view's wheel event reaches the editor twice, as its listener and passed up from the view: take the latter.
    if (e.eventComponent != this)
        return;

    // One wheel notch is a fraction of a unit on some systems; it still moves the radius by one pixel.
    float delta = wheel.deltaY;
    if (delta != 0.0f && std::abs (delta) < 1.0f)
        delta = delta > 0.0f ? 1.0f : -1.0f;

    auto& radius = brushBar.radiusSlider;
    const auto value = jlimit (radius.getMinimum(), radius.getMaximum(), radius.getValue() + (double) delta);
    radius.setValue (value, sendNotificationAsync);
    updateBrushCursor();
}

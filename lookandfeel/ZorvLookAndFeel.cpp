/*
 * Gives the instrument's widgets their flat look on top of LookAndFeel_V2 and keeps one shared
 * instance of it. The constructor sets the palette, which the drawing methods then read back
 * through findColour. getSharedInstance makes the instance on first use inside a holder that the
 * framework deletes at GUI shutdown; the holder's destructor clears the pointer, so the next call
 * makes a new one. Tooltip sizing and tooltip drawing build the same text layout, so the measured
 * box fits the drawn text.
 */
#include "ZorvLookAndFeel.h"

using namespace juce;

ZorvLookAndFeel::ZorvLookAndFeel()
{
    setColour (ComboBox::backgroundColourId, Colours::lightgrey);
    setColour (ComboBox::buttonColourId, Colours::black);
    // findColour here returns the value in effect so far: this line copies the base style's button
    // colour, and a later line reads it back for the focused outline.
    setColour (TextButton::buttonColourId, findColour (TextButton::buttonColourId));
    setColour (ListBox::outlineColourId, findColour (ComboBox::outlineColourId));
    setColour (Slider::thumbColourId, Colour (0xffd3d3d3));
    setColour (Slider::trackColourId, Colour (0xff000000));
    setColour (Slider::textBoxOutlineColourId, Colour (0xff000000));
    setColour (Slider::textBoxTextColourId, Colours::white);
    setColour (PopupMenu::backgroundColourId, Colour (0xffeeeeee));
    setColour (PopupMenu::highlightedBackgroundColourId, Colour (0xff000000));
    setColour (PopupMenu::highlightedTextColourId, Colour (0xffffffff));
    setColour (TextEditor::focusedOutlineColourId, findColour (TextButton::buttonColourId));
    setColour (TooltipWindow::backgroundColourId, Colour (0xffc0c8cf));
}

ZorvLookAndFeel::~ZorvLookAndFeel() = default;

namespace
{
// Owns the shared instance until the framework's GUI shuts down (the last plug-in instance closing, the app
// quitting): after every editor, yet before the leak detector's counters are destroyed at unload, which a
// static instance would outlive with the drawables the base class caches (the file browser's icons).
struct SharedLookAndFeel : private DeletedAtShutdown
{
    // Recorded as the current holder; DeletedAtShutdown owns the object from here on.
    SharedLookAndFeel() { current = this; }

    ~SharedLookAndFeel() override
    {
        // The desktop was made first, so it still exists here and is deleted after us.
        if (&LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
            LookAndFeel::setDefaultLookAndFeel (nullptr);
        // Cleared so that a call after shutdown builds a new holder instead of using a deleted
        // one.
        current = nullptr;
    }

    ZorvLookAndFeel lookAndFeel;
    // Null before first use and again after shutdown has deleted the holder.
    static inline SharedLookAndFeel* current = nullptr;
};
} // namespace

ZorvLookAndFeel& ZorvLookAndFeel::getSharedInstance()
{
    if (SharedLookAndFeel::current == nullptr)
    {
        // The desktop is created before the holder, which the holder's destructor relies on when
        // it resets the default look.
        Desktop::getInstance();
        new SharedLookAndFeel();
    }
    return SharedLookAndFeel::current->lookAndFeel;
}

//==============================================================================
void ZorvLookAndFeel::drawButtonBackground (Graphics& g, Button& button, const Colour& backgroundColour,
                                            bool isMouseOverButton, bool isButtonDown)
{
    Path shape;
    // A plain rectangle, since the corner size is 0, inset 2 px on each side: an 80 x 24 button is
    // filled at (2, 2) with size 76 x 20.
    shape.addRoundedRectangle (2.0f, 2.0f, (float) button.getWidth() - 4.0f, (float) button.getHeight() - 4.0f, 0.0f);

    auto c = backgroundColour;
    // Pressed while hovered brightens the colour a lot; hovered alone nudges it away from its own
    // brightness. Without hover the colour is left unchanged, even while the button is down.
    if (isMouseOverButton)
    {
        if (isButtonDown)
            c = c.brighter (0.4f);
        else
            c = c.getBrightness() > 0.5f ? c.darker (0.1f) : c.brighter (0.1f);
    }

    g.setColour (c);
    g.fillPath (shape);

    // The outline contrasts with the fill and becomes stronger and wider under the pointer.
    g.setColour (c.contrasting (1.0f).withAlpha (isMouseOverButton ? 0.6f : 0.4f));
    g.strokePath (shape,
                  PathStrokeType (isMouseOverButton ? 2.0f : 1.4f, PathStrokeType::mitered, PathStrokeType::butt));
}

void ZorvLookAndFeel::drawToggleButton (Graphics& g, ToggleButton& button, bool isMouseOverButton, bool isButtonDown)
{
    // The focus frame uses the focused-outline colour, which the constructor set to the button
    // colour.
    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, button.getWidth(), button.getHeight());
    }

    // The box side is the height less 4, capped at 20. A 30 px button gets a 20 px box; an 18 px
    // button gets 14 px, starting at y = 2.
    const int box = jmin (button.getHeight() - 4, 20);
    drawToggleTickBox (g, button, 4, (button.getHeight() - box) / 2, box, box, button.getToggleState(),
                       button.isEnabled(), isMouseOverButton, isButtonDown);

    g.setColour (button.findColour (ToggleButton::textColourId));
    // The font is 0.6 of the height, capped at 15: a 20 px button gets 12.
    g.setFont (jmin (0.6f * (float) button.getHeight(), 15.0f));
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // The text starts one pixel right of the box, which spans x 4 to box + 4. It uses up to 10
    // lines and is squeezed to no less than 0.7 of its width.
    g.drawFittedText (button.getButtonText(), box + 5, 4, button.getWidth() - (box + 5) - 2, button.getHeight() - 8,
                      Justification::centredLeft, 10, 0.7f);
}

void ZorvLookAndFeel::drawToggleTickBox (Graphics& g, Component&, int x, int y, int width, int height, bool ticked,
                                         bool isEnabled, bool, bool isButtonDown)
{
    // Maps the 9 x 9 grid onto the given box: for 18 x 18 at (4, 2) each unit is 2 px, so the box
    // path lands at (4, 6) with size 12 x 12.
    const auto grid =
        AffineTransform::scale ((float) width / 9.0f, (float) height / 9.0f).translated ((float) x, (float) y);

    Path box;
    box.addRoundedRectangle (0.0f, 2.0f, 6.0f, 6.0f, 1.0f);
    box.applyTransform (grid);

    g.setColour (isEnabled ? Colours::blue.withAlpha (isButtonDown ? 0.3f : 0.1f)
                           : Colours::lightgrey.withAlpha (0.1f));
    g.fillPath (box);
    g.setColour (Colours::black.withAlpha (0.6f));
    g.strokePath (box, PathStrokeType (0.9f));

    if (ticked)
    {
        Path tick;
        // The tick's last point, at grid y 0, rises above the box's top edge at y 2.
        tick.startNewSubPath (1.5f, 3.0f);
        tick.lineTo (3.0f, 6.0f);
        tick.lineTo (6.0f, 0.0f);
        tick.applyTransform (grid);

        g.setColour (isEnabled ? Colours::black : Colours::grey);
        g.strokePath (tick, PathStrokeType (2.5f));
    }
}

void ZorvLookAndFeel::drawTextEditorOutline (Graphics& g, int width, int height, TextEditor& editor)
{
    // A disabled editor is drawn with no outline.
    if (! editor.isEnabled())
        return;

    g.setColour (editor.findColour (TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height);
}

//==============================================================================
void ZorvLookAndFeel::drawPopupMenuBackground (Graphics& g, int width, int height)
{
    g.fillAll (findColour (PopupMenu::backgroundColourId));
    g.setColour (Colours::black.withAlpha (0.6f));
    g.drawRect (0, 0, width, height);
}

Font ZorvLookAndFeel::getPopupMenuFont() { return Font (13.0f); }

void ZorvLookAndFeel::drawMenuBarBackground (Graphics& g, int, int, bool, MenuBarComponent& menuBar)
{
    g.fillAll (menuBar.findColour (PopupMenu::backgroundColourId));
}

void ZorvLookAndFeel::drawComboBox (Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                                    int buttonW, int buttonH, ComboBox& box)
{
    const auto background = box.findColour (ComboBox::backgroundColourId);
    const auto buttonColour = box.findColour (ComboBox::buttonColourId);

    g.fillAll (background);
    // While pressed, the button area and the arrow swap colours, so the arrow shows inverted.
    g.setColour (isButtonDown ? buttonColour : background);
    g.fillRect (buttonX, buttonY, buttonW, buttonH);

    g.setColour (box.findColour (ComboBox::outlineColourId));
    g.drawRect (0, 0, width, height);

    if (! box.isEnabled())
        return;

    const auto bx = (float) buttonX, by = (float) buttonY, bw = (float) buttonW, bh = (float) buttonH;
    Path arrow;
    // A downward triangle across 20 to 80 % of the button's width: for a 20 x 20 button at (0, 0)
    // the points are (10, 17), (16, 11) and (4, 11).
    arrow.addTriangle (bx + 0.5f * bw, by + 0.85f * bh, bx + 0.8f * bw, by + 0.55f * bh, bx + 0.2f * bw,
                       by + 0.55f * bh);
    g.setColour (isButtonDown ? background : buttonColour);
    g.fillPath (arrow);
}

Font ZorvLookAndFeel::getComboBoxFont (ComboBox& box)
{
    // The font is 0.85 of the box's height, capped at 15, and narrowed to 0.9 of its width.
    Font font (jmin (15.0f, 0.85f * (float) box.getHeight()));
    font.setHorizontalScale (0.9f);
    return font;
}

//==============================================================================
TextLayout ZorvLookAndFeel::makeTooltipLayout (const String& text, Colour colour)
{
    AttributedString s;
    s.setJustification (Justification::centred);
    s.append (text, Font (11.0f, Font::bold), colour);

    TextLayout layout;
    // Lines are balanced within 400 px, so long tips wrap into lines of similar length.
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}

Point<int> ZorvLookAndFeel::getTooltipSize (const String& tipText)
{
    const auto layout = makeTooltipLayout (tipText, Colours::black);
    // Adds a margin around the layout: a 100 x 13 layout gives a 114 x 23 tip.
    return { (int) (layout.getWidth() + 14.0f), (int) (layout.getHeight() + 10.0f) };
}

Rectangle<int> ZorvLookAndFeel::getTooltipBounds (const String& tipText, Point<int> screenPos,
                                                  Rectangle<int> parentArea)
{
    // The framework asks for the whole rectangle; the size is ours, the placement beside the pointer is its own.
    const auto size = getTooltipSize (tipText);
    const int w = size.x, h = size.y;

    // Right of the parent's centre the tip goes w + 12 px left of the pointer, otherwise 24 px
    // right of it. Below the centre it goes h + 6 px above the pointer, otherwise 6 px below. It
    // is then kept inside the parent area.
    return Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                           screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w, h)
        .constrainedWithin (parentArea);
}

void ZorvLookAndFeel::drawTooltip (Graphics& g, const String& text, int width, int height)
{
    g.fillAll (findColour (TooltipWindow::backgroundColourId));
    g.setColour (findColour (TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height);

    // Built with the same font and width as getTooltipSize, so the text fits the measured box.
    makeTooltipLayout (text, findColour (TooltipWindow::textColourId))
        .draw (g, Rectangle<float> (0.0f, 0.0f, (float) width, (float) height));
}

void ZorvLookAndFeel::drawCornerResizer (Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    g.setColour (isMouseOver || isMouseDragging ? Colours::lightgrey : Colours::darkgrey);

    const float width = (float) w, height = (float) h;
    // The line thickness is a tenth of the smaller side. The lines are drawn for i = 0, 0.3, 0.6
    // and 0.9 (summed floats stay below 1 after three steps), each running from the bottom edge to
    // the right edge and ending 1 px outside them.
    const float thickness = 0.1f * jmin (width, height);
    for (float i = 0.0f; i < 1.0f; i += 0.3f)
        g.drawLine (width * i, height + 1.0f, width + 1.0f, height * i, thickness);
}

/*
 * Tests the editor from outside. Each test builds an EditorFixture, which is a processor with its
 * editor open, and then reads back the editor's children, slider settings, brush state and
 * parameter values. The first test walks controlTable against the editor's children in index
 * order, so a row number is also a child index; EditorSliders reuses those numbers, counted from
 * 1. Refresh tests set parameters on the processor and deliver its change message before reading
 * the controls. HostNotifications records which parameter indices reach the host, so an empty list
 * shows that a refresh wrote nothing back.
 */
#include "EditorFixture.h"
#include "lookandfeel/ZorvLookAndFeel.h"

#include <gtest/gtest.h>

#include <thread>

namespace juce
{
// The framework's own step of its message loop (declared in its sources only).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using namespace juce;
using namespace tarnavel;

namespace
{
// The expected class of a child; isKind maps each value to one dynamic_cast.
enum Kind
{
    slider,
    textButton,
    logo,
    picture,
    selector,
    cursor
};

// One expected child of the editor: its class, component name, tooltip, text and bounds in editor
// coordinates.
struct Row
{
    Kind kind;
    const char* name;
    const char* tooltip;
    const char* text; // button text (UTF-8); for sliders the maximum of the range
    // Bounds compared exactly with getBounds(), so any layout change must be copied here.
    int x, y, w, h;
};

// Text of every slider whose range is 0 to 1; parsed by getDoubleValue it gives a maximum of 1.0.
const char* const knob = "1";

// Every child in creation order, which is its z-order.
const Row controlTable[] {
    { slider, "ModOscMix", "Osc Mix", knob, 206, 307, 150, 24 },
    { slider, "Osc1Octave", "Osc 1 Pitch", knob, 171, 298, 32, 32 },
    { slider, "Osc2Octave", "Osc 2 Pitch", knob, 358, 298, 32, 32 },
    { slider, "Osc1Attack", "Attack", knob, 11, 272, 24, 24 },
    { slider, "Osc1Decay", "Decay", knob, 35, 272, 24, 24 },
    { slider, "Osc1Sustain", "Sustain", knob, 59, 272, 24, 24 },
    { slider, "Osc1Release", "Release", knob, 83, 272, 24, 24 },
    { slider, "Volume", "Volume", knob, 110, 293, 53, 55 },
    { logo, "Logo", "Tarnavel 2.1.1", "", 446, 292, 66, 24 },
    { textButton, "Load picture 1", "", "Load", 10, 1, 31, 15 },
    { textButton, "Load picture 2", "", "Load", 292, 1, 31, 15 },
    { textButton, "Save picture 1 as png", "", "Save png", 42, 1, 48, 15 },
    { textButton, "Save picture 2 as png", "", "Save png", 324, 1, 48, 15 },
    { textButton, "Save picture 1 as wav", "", "Save wav", 91, 1, 48, 15 },
    { textButton, "Save picture 2 as wav", "", "Save wav", 373, 1, 48, 15 },
    { picture, "Picture 1", "", "", 10, 16, 256, 256 },
    { picture, "Picture 2", "", "", 294, 16, 256, 256 },
    { textButton, "Blur picture 1", "Blur", "Blur", 204, 1, 31, 15 },
    { textButton, "Blur picture 2", "", "Blur", 487, 1, 31, 15 },
    { textButton, "Osc1Midi", "Use MIDI input for pitch", "M", 179, 333, 16, 15 },
    { textButton, "Osc2Midi", "Use MIDI input for pitch", "M", 365, 333, 16, 15 },
    { slider, "Glide", "Glide", knob, 603, 352, 24, 26 },
    { slider, "Osc2Attack", "Attack", knob, 295, 272, 24, 24 },
    { slider, "Osc2Decay", "Decay", knob, 319, 272, 24, 24 },
    { slider, "Osc2Sustain", "Sustain", knob, 343, 272, 24, 24 },
    { slider, "Osc2Release", "Release", knob, 367, 272, 24, 24 },
    { slider, "PBRange", "PB Range", "24", 243, 272, 24, 24 },
    { slider, "Brush radius", "Brush Radius", "128", 174, 359, 70, 15 },
    { textButton, "Circle brush", "Circle Brush", "O", 77, 359, 18, 16 },
    { textButton, "Square brush", "Square Brush", "[]", 96, 359, 18, 16 },
    { slider, "Cutoff", "Cutoff", knob, 6, 305, 48, 40 },
    { slider, "Resonance", "Resonance", knob, 54, 305, 48, 40 },
    { slider, "Osc2Feedback", "Feedback2", knob, 268, 212, 25, 24 },
    { textButton, "Horizontal line brush", "Horizontal Line Brush", "\xe2\x80\x94", 39, 359, 18, 16 },
    { textButton, "Vertical line brush", "Vertical Line Brush", "|", 58, 359, 18, 16 },
    { textButton, "Soft brush", "Soft Brush", "Soft", 115, 359, 28, 16 },
    { slider, "Brush opacity", "Brush Opacity", knob, 294, 359, 70, 15 },
    { selector, "Brush colour", "", "", 393, 319, 166, 60 },
    { textButton, "Brush colour swatch", "Brush Color", " ", 371, 355, 24, 23 },
    { slider, "LumFM", "FM", knob, 268, 70, 25, 24 },
    { slider, "HuePM", "PM", knob, 268, 91, 25, 24 },
    { slider, "SatAM", "AM", knob, 268, 112, 25, 24 },
    { slider, "LumBitwiseAND", "Bitwise AND", knob, 268, 132, 25, 24 },
    { slider, "SatBitwiseOR", "Bitwise OR", knob, 268, 152, 25, 24 },
    { slider, "HueBitwiseXOR", "Bitwise XOR", knob, 268, 172, 25, 24 },
    { slider, "Osc1Feedback", "Feedback1", knob, 268, 192, 25, 24 },
    { slider, "ModFM", "FM", knob, 564, 69, 25, 24 },
    { slider, "ModPM", "PM", knob, 564, 90, 25, 24 },
    { slider, "ModAM", "AM", knob, 564, 111, 25, 24 },
    { slider, "ModBitwiseAND", "Bitwise AND", knob, 564, 131, 25, 24 },
    { slider, "ModBitwiseOR", "Bitwise OR", knob, 564, 151, 25, 24 },
    { slider, "ModBitwiseXOR", "Bitwise XOR", knob, 564, 171, 25, 24 },
    { slider, "Osc3Attack", "Attack", knob, 555, 252, 24, 24 },
    { slider, "Osc3Decay", "Decay", knob, 575, 252, 24, 24 },
    { slider, "Osc3Sustain", "Sustain", knob, 555, 273, 24, 24 },
    { slider, "Osc3Release", "Release", knob, 575, 273, 24, 24 },
    { slider, "Osc3Octave", "Osc 3 Pitch", knob, 561, 298, 32, 32 },
    { textButton, "Osc3Midi", "Use MIDI input for pitch", "M", 569, 333, 16, 15 },
    { slider, "ModToOsc3", "Mod Depth", knob, 564, 201, 25, 24 },
    { slider, "Osc3ModMix", "Osc 3 Mix", knob, 552, 224, 25, 24 },
    { slider, "Osc3Waveform", "Osc 3 Waveform", knob, 558, 27, 35, 33 },
    { slider, "Osc1ModLevel", "Osc 1 Level", knob, 125, 386, 24, 24 },
    { slider, "Stereo", "Stereo", knob, 574, 224, 25, 24 },
    { textButton, "Invert picture 1", "Invert colors (right click for brightness invert)", "Invert", 236, 1, 31, 15 },
    { textButton, "Invert picture 2", "Invert colors (right click for brightness invert)", "Invert", 519, 1, 31, 15 },
    { textButton, "Mirror picture 1 vertically", "Vertical mirror (right click for double)", "=", 148, 1, 15, 15 },
    { textButton, "Mirror picture 1 horizontally", "Horizontal mirror (right click for double)", "||", 164, 1, 15, 15 },
    { textButton, "Mirror picture 2 vertically", "Vertical mirror (right click for double)", "=", 430, 1, 15, 15 },
    { textButton, "Mirror picture 2 horizontally", "Horizontal mirror (right click for double)", "||", 446, 1, 15, 15 },
    { textButton, "Rotate picture 1", "Rotate (right click for counterclockwise)", "R", 180, 1, 15, 15 },
    { textButton, "Rotate picture 2", "Rotate (right click for counterclockwise)", "R", 462, 1, 15, 15 },
    { cursor, "Brush cursor", "", "", -250, 29, 256, 256 },
};

// True when c has the class that kind names; a null c gives false for every kind, because
// dynamic_cast of null yields null.
bool isKind (Component* c, Kind kind)
{
    switch (kind)
    {
        case slider: return dynamic_cast<Slider*> (c) != nullptr;
        case textButton: return dynamic_cast<TextButton*> (c) != nullptr;
        case logo: return dynamic_cast<ZorvButton*> (c) != nullptr;
        case picture: return dynamic_cast<ZorvImageComponent*> (c) != nullptr;
        case selector: return dynamic_cast<ColourSelector*> (c) != nullptr;
        case cursor: return dynamic_cast<CursorComponent*> (c) != nullptr;
    }
    // Reached only for a value outside the enum.
    return false;
}

// A child that takes no tooltip reads as an empty String, which matches the rows whose tooltip is
// "".
String tooltipOf (Component* c)
{
    auto* client = dynamic_cast<SettableTooltipClient*> (c);
    return client != nullptr ? client->getTooltip() : String();
}
} // namespace

TEST (EditorControls, EveryChildInCreationOrderWithItsSettings)
{
    EditorFixture f;
    auto& editor = *f.editor;
    // The loop below indexes controlTable by child index, so the child count and the table length
    // must agree; ASSERT stops the test before any out-of-range child is read.
    ASSERT_EQ (editor.getNumChildComponents(), 72);

    for (int i = 0; i < 72; ++i)
    {
        const auto& row = controlTable[i];
        auto* c = editor.getChildComponent (i);
        // Labels each failure with the 1-based row number and tooltip; rows with an empty tooltip
        // are known by number only.
        SCOPED_TRACE (String ("row ") + String (i + 1) + " " + row.tooltip);

        EXPECT_TRUE (isKind (c, row.kind));
        EXPECT_EQ (c->getName(), row.name);
        EXPECT_EQ (tooltipOf (c), row.tooltip);
        // Position and size in one comparison; for example row 1 must sit at (206, 307), 150 wide
        // and 24 high.
        EXPECT_EQ (c->getBounds(), Rectangle<int> (row.x, row.y, row.w, row.h));

        if (auto* b = dynamic_cast<TextButton*> (c))
        {
            // The table holds UTF-8 bytes, so they are read with fromUTF8 to compare with
            // non-ASCII button text.
            EXPECT_EQ (b->getButtonText(), String::fromUTF8 (row.text));
        }

        if (auto* s = dynamic_cast<Slider*> (c))
        {
            // For sliders, text holds the range maximum: "1" gives 1.0, the PBRange row "24" gives
            // 24.0 and the brush radius row "128" gives 128.0.
            EXPECT_EQ (s->getMaximum(), String (row.text).getDoubleValue());
            EXPECT_EQ (s->getMinimum(), 0.0);
            EXPECT_EQ (s->getTextBoxPosition(), Slider::NoTextBox);
            // Each slider carries its own transparent text colour, set on the slider and not taken
            // from the look-and-feel; the next test shows the shared look-and-feel still answers
            // black.
            EXPECT_EQ (s->findColour (Slider::textBoxTextColourId), Colour (0x00000000));
        }
    }

    // Settings that only some sliders have, checked by member rather than by row.
    EXPECT_EQ (editor.oscMixSlider.getSliderStyle(), Slider::LinearHorizontal);
    EXPECT_EQ (editor.brushBar.radiusSlider.getSliderStyle(), Slider::LinearBar);
    EXPECT_EQ (editor.brushBar.opacitySlider.getSliderStyle(), Slider::LinearBar);
    EXPECT_EQ (editor.glideSlider.getSliderStyle(), Slider::RotaryVerticalDrag);
    // Interval 1 keeps the pitch-bend range and the brush radius on whole numbers; 0 leaves the
    // volume continuous.
    EXPECT_EQ (editor.pbRangeSlider.getInterval(), 1.0);
    EXPECT_EQ (editor.brushBar.radiusSlider.getInterval(), 1.0);
    EXPECT_EQ (editor.volumeSlider.getInterval(), 0.0);

    // The knob that picture 1's panel holds for LumFM, which is row 40 of the table.
    EXPECT_EQ (editor.pictures[0].knobFor (LumFM)->findColour (Slider::rotarySliderOutlineColourId),
               Colour (0x50ffffff));
    EXPECT_EQ (editor.stereoSlider.findColour (Slider::rotarySliderFillColourId), Colours::white);
    EXPECT_EQ (editor.volumeSlider.findColour (Slider::thumbColourId), Colours::white);
    EXPECT_EQ (editor.midi3Button.findColour (TextButton::buttonOnColourId), Colours::coral);
    EXPECT_FALSE (editor.brushCursor.isVisible());
    // Both flags start true, so the check fails unless getInterceptsMouseClicks writes false into
    // each of them.
    bool clicks = true, childClicks = true;
    editor.brushCursor.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
}

// Three rounds of two editors opened and closed together check that closing one editor does not
// take the look-and-feel away from the other or from later editors.
TEST (EditorControls, OneSharedLookAndFeelOutlivesEveryEditor)
{
    // Taken before any editor exists; every later comparison is by address, so a second instance
    // would fail.
    auto* first = &ZorvLookAndFeel::getSharedInstance();
    for (int round = 0; round < 3; ++round)
    {
        EditorFixture a, b;
        EXPECT_EQ (&LookAndFeel::getDefaultLookAndFeel(), first);
        EXPECT_EQ (&a.editor->getLookAndFeel(), first);
        // The shared instance's own text colour differs from the transparent one each slider sets
        // on itself.
        EXPECT_EQ (first->findColour (Slider::textBoxTextColourId), Colours::black);
    }
    EXPECT_EQ (&LookAndFeel::getDefaultLookAndFeel(), first) << "it stays the default after the editors close";
}

// The brush state a new editor starts with, read from both the brush bar's fields and its
// controls, so the two must agree.
TEST (EditorControls, NewEditorStartsWithTheDefaultBrush)
{
    EditorFixture f;
    auto& e = *f.editor;

    // Radius and its slider start at 6, opacity at full, and the circle is the only lit shape
    // button.
    EXPECT_EQ (e.brushBar.radius, 6.0f);
    EXPECT_EQ (e.brushBar.radiusSlider.getValue(), 6.0);
    EXPECT_EQ (e.brushBar.opacitySlider.getValue(), 1.0);
    EXPECT_EQ (e.brushBar.shape, BrushShape::circle);
    EXPECT_EQ (e.brushBar.soft, 0.0f);
    EXPECT_EQ (e.brushBar.colourSelector.getCurrentColour(), Colours::black);
    EXPECT_TRUE (e.brushBar.circleButton.getToggleState());
    EXPECT_FALSE (e.brushBar.squareButton.getToggleState());
    EXPECT_FALSE (e.brushBar.softButton.getToggleState());
}

//==============================================================================
TEST (EditorRefresh, ShowsTheProcessorStateWithoutWritingBack)
{
    EditorFixture f;
    auto& e = *f.editor;
    // Records every parameter the editor reports to the host from here on; it must stay empty for
    // a pure refresh.
    HostNotifications host (*f.plugin);

    // Host automation of several parameters while the window is open: one coalesced change message.
    f.plugin->setParameter (Cutoff, 0.25f);
    // PBRange is stored as a fraction of 24, so 0.25 shows as 0.25 × 24 = 6 on the slider, whose
    // maximum is 24.
    f.plugin->setParameter (PBRange, 0.25f);
    f.plugin->setParameter (Glide, 0.75f);
    f.plugin->setParameter (ModBitwiseXOR, 0.125f);
    // The MIDI toggles light only above one half: 0.51 turns picture 2's on, while exactly 0.5
    // leaves picture 1's off.
    f.plugin->setParameter (Osc2Midi, 0.51f);
    f.plugin->setParameter (Osc1Midi, 0.5f);
    // Markers are stored as a fraction of 65535: 300 / 65535 comes back as marker 300.
    f.plugin->setParameter (Osc2Start, 300.0f / 65535.0f);
    // 2.0 is past the range; the end marker shows 65535, the end of the picture.
    f.plugin->setParameter (Osc1End, 2.0f);
    // One delivery after all eight writes; every control below must already show its value.
    f.deliverChanges();

    EXPECT_EQ (e.cutoffSlider.getValue(), 0.25);
    EXPECT_EQ (e.pbRangeSlider.getValue(), 6.0);
    EXPECT_EQ (e.glideSlider.getValue(), 0.75) << "the unreachable knob follows its parameter";
    EXPECT_EQ (e.pictures[1].knobFor (ModBitwiseXOR)->getValue(), 0.125);
    EXPECT_TRUE (e.pictures[1].midi.getToggleState());
    EXPECT_FALSE (e.pictures[0].midi.getToggleState());
    EXPECT_EQ (e.pictures[1].view.startMarker, 300);
    EXPECT_EQ (e.pictures[0].view.endMarker, 65535) << "an out-of-range value stays on the picture";
    // The engine's window for picture 2 is read from index 1, matching the start marker set
    // through Osc2Start.
    EXPECT_EQ (f.plugin->getEngine().windowStart (1), 300) << "what the markers show is what plays";
    EXPECT_TRUE (host.indices.empty());
}

TEST (EditorRefresh, FollowsParametersSetOnAnotherThread)
{
    // A host automating from its audio thread: the change message is sent later by the message thread.
    EditorFixture f;
    // The write happens off the message thread; join makes sure it is done before the value is
    // read.
    std::thread audioThread ([&f] { f.plugin->setParameter (Cutoff, 0.125f); });
    audioThread.join();
    // The processor holds the value at once; only the editor's display waits for the message loop.
    EXPECT_EQ (f.plugin->getParameter (Cutoff), 0.125f);

    // The message loop's own steps, until the refresh came or long after it should have.
    const auto deadline = Time::getMillisecondCounter() + 5000;
    // Polls the slider rather than waiting a fixed time, with a 5 second deadline so a refresh
    // that never comes fails instead of hanging.
    while (f.editor->cutoffSlider.getValue() != 0.125 && Time::getMillisecondCounter() < deadline)
    {
        // Drains every pending message; true makes the call return false once the queue is empty
        // rather than block.
        while (dispatchNextMessageOnSystemQueue (true))
        {
        }
        // Leaves time for the message the other thread posted to arrive before the next drain.
        Thread::sleep (5);
    }
    EXPECT_EQ (f.editor->cutoffSlider.getValue(), 0.125);
}

// The editor's views and the processor hold the same pixel data, so an edit through either side is
// seen by the other.
TEST (EditorRefresh, ViewsShareTheProcessorPictures)
{
    EditorFixture f;
    // A copy of the shown image; the test relies on it sharing pixels with the processor's
    // picture.
    auto view = f.editor->pictures[0].view.getShownPicture();
    EXPECT_EQ (view, f.plugin->getPicture (0));
    EXPECT_EQ (f.editor->pictures[1].view.getShownPicture(), f.plugin->getPicture (1));

    // A write through the view's copy must show in the processor's picture at the same (3, 4).
    view.setPixelAt (3, 4, Colours::red);
    EXPECT_EQ (f.plugin->getPicture (0).getPixelAt (3, 4), Colours::red);
}

//==============================================================================
TEST (EditorSliders, WriteTheirParameterAndTheShiftLinkedOne)
{
    // One slider, the parameter it writes, and the one a Shift-drag also writes, where -1 means
    // none.
    struct Case
    {
        // Counted from 1 as in controlTable; subtracted by one when the child is fetched.
        int row; // the slider's row in controlTable
        int parameter;
        // Linked pairs are Osc1Octave with Osc2Octave, and each oscillator's Decay with its
        // Release, in both directions.
        int linked;
    };
    const Case cases[] {
        { 1, ModOscMix, -1 },
        { 2, Osc1Octave, Osc2Octave },
        { 3, Osc2Octave, Osc1Octave },
        { 57, Osc3Octave, -1 },
        { 4, Osc1Attack, -1 },
        { 5, Osc1Decay, Osc1Release },
        { 6, Osc1Sustain, -1 },
        { 7, Osc1Release, Osc1Decay },
        { 23, Osc2Attack, -1 },
        { 24, Osc2Decay, Osc2Release },
        { 25, Osc2Sustain, -1 },
        { 26, Osc2Release, Osc2Decay },
        { 53, Osc3Attack, -1 },
        { 54, Osc3Decay, Osc3Release },
        { 55, Osc3Sustain, -1 },
        { 56, Osc3Release, Osc3Decay },
        { 8, Volume, -1 },
        { 22, Glide, -1 },
        { 31, Cutoff, -1 },
        { 32, Resonance, -1 },
        { 46, Osc1Feedback, -1 },
        { 33, Osc2Feedback, -1 },
        { 42, SatAM, -1 },
        { 41, HuePM, -1 },
        { 40, LumFM, -1 },
        { 43, LumBitwiseAND, -1 },
        { 44, SatBitwiseOR, -1 },
        { 45, HueBitwiseXOR, -1 },
        { 49, ModAM, -1 },
        { 48, ModPM, -1 },
        { 47, ModFM, -1 },
        { 50, ModBitwiseAND, -1 },
        { 51, ModBitwiseOR, -1 },
        { 52, ModBitwiseXOR, -1 },
        { 59, ModToOsc3, -1 },
        { 60, Osc3ModMix, -1 },
        { 61, Osc3Waveform, -1 },
        { 62, Osc1ModLevel, -1 },
        { 63, Stereo, -1 },
    };

    // Every case runs twice, without and with Shift, so 39 cases give 78 fresh editors.
    for (const bool shift : { false, true })
        for (const auto& c : cases)
        {
            // A new fixture per run, so host.indices holds only this run's writes.
            EditorFixture f;
            HostNotifications host (*f.plugin);
            SCOPED_TRACE (String (parameterName (c.parameter)) + (shift ? " with Shift" : ""));

            // The slider reads the global modifier state while handling the change, so Shift is
            // set just around setValue and cleared at once so it cannot leak into later runs.
            ModifierKeys::currentModifiers = shift ? shiftKey : ModifierKeys();
            // Synchronous notification makes the parameter writes happen before setValue returns.
            dynamic_cast<Slider&> (*f.editor->getChildComponent (c.row - 1)).setValue (0.375, sendNotificationSync);
            ModifierKeys::currentModifiers = ModifierKeys();

            // The slider's own parameter comes first and the linked one after it; the order is
            // part of the comparison.
            std::vector<int> expected { c.parameter };
            if (shift && c.linked >= 0)
                expected.push_back (c.linked);
            EXPECT_EQ (host.indices, expected);
            for (const int p : expected)
                EXPECT_EQ (f.plugin->getParameter (p), 0.375f);
        }
}

TEST (EditorSliders, PitchBendRangeIsWrittenInTwentyFourths)
{
    EditorFixture f;
    // 12 on a 0–24 slider is written as 12 / 24 = 0.5.
    f.editor->pbRangeSlider.setValue (12.0, sendNotificationSync);
    EXPECT_EQ (f.plugin->getParameter (PBRange), 0.5f);
}

// Radius and opacity live in the brush bar and the cursor only; they make no parameter write, so
// the host hears nothing.
TEST (EditorSliders, BrushSlidersChangeOnlyTheBrush)
{
    EditorFixture f;
    HostNotifications host (*f.plugin);
    f.editor->brushBar.radiusSlider.setValue (20.0, sendNotificationSync);
    f.editor->brushBar.opacitySlider.setValue (0.5, sendNotificationSync);

    EXPECT_EQ (f.editor->brushBar.radius, 20.0f);
    EXPECT_TRUE (host.indices.empty());
    // The cursor image's centre pixel carries the opacity: half of 255 is 127.5, which comes out
    // as 127.
    EXPECT_EQ (f.editor->brushCursor.getCursorImage().getPixelAt (128, 128).getAlpha(), 127) << "half-opaque footprint";
}

//==============================================================================
TEST (EditorButtons, MidiButtonsToggleAndWriteTheirParameter)
{
    EditorFixture f;
    auto& button = f.editor->pictures[1].midi;
    // Forces the toggle off first, whatever the processor starts with, so the clicks below begin
    // from a known state.
    f.plugin->setParameter (Osc2Midi, 0.0f);
    f.deliverChanges();
    ASSERT_FALSE (button.getToggleState());

    // Called directly on the editor, as its listener would be; each call flips the toggle and
    // writes 1.0 or 0.0.
    f.editor->buttonClicked (&button);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (f.plugin->getParameter (Osc2Midi), 1.0f);

    f.editor->buttonClicked (&button);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (f.plugin->getParameter (Osc2Midi), 0.0f);
}

TEST (EditorButtons, ShapeButtonsLightOnlyTheChosenShape)
{
    EditorFixture f;
    auto& e = *f.editor;
    auto& bar = e.brushBar;
    struct Case
    {
        TextButton* button;
        BrushShape shape;
    };
    // Ends on circle, so the bar is back in its starting shape when the loop is done.
    const Case cases[] { { &bar.squareButton, BrushShape::square },
                         { &bar.horizontalLineButton, BrushShape::horizontalLine },
                         { &bar.verticalLineButton, BrushShape::verticalLine },
                         { &bar.circleButton, BrushShape::circle } };

    for (const auto& c : cases)
    {
        e.buttonClicked (c.button);
        EXPECT_EQ (bar.shape, c.shape);
        // After each click, exactly one of the four shape buttons is lit: the one just clicked.
        for (auto* b : { &bar.circleButton, &bar.squareButton, &bar.horizontalLineButton, &bar.verticalLineButton })
            EXPECT_EQ (b->getToggleState(), b == c.button) << (int) c.shape;
    }

    // Softness is a separate toggle from shape: it switches between 1.0 and 0.0 and leaves the
    // shape buttons as they were.
    e.buttonClicked (&bar.softButton);
    EXPECT_EQ (bar.soft, 1.0f);
    EXPECT_TRUE (bar.softButton.getToggleState());
    e.buttonClicked (&bar.softButton);
    EXPECT_EQ (bar.soft, 0.0f);
}

TEST (EditorButtons, ColourButtonShowsTheSelectorColour)
{
    EditorFixture f;
    // Synchronous notification updates the swatch button before the next line reads its colour.
    f.editor->brushBar.colourSelector.setCurrentColour (Colours::orange, sendNotificationSync);
    EXPECT_EQ (f.editor->brushBar.colourButton.findColour (TextButton::buttonColourId), Colours::orange);
}

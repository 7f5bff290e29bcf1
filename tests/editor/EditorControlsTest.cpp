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
enum Kind { slider, textButton, logo, picture, selector, cursor };

struct Row
{
    Kind kind;
    const char* name;
    const char* tooltip;
    const char* text; // button text (UTF-8); for sliders the maximum of the range
    int x, y, w, h;
};

const char* const knob = "1";

// Every child in creation order, which is its z-order.
const Row controlTable[] {
    { slider, "new slider", "Osc Mix", knob, 206, 307, 150, 24 },
    { slider, "new slider", "Osc 1 Pitch", knob, 171, 298, 32, 32 },
    { slider, "new slider", "Osc 2 Pitch", knob, 358, 298, 32, 32 },
    { slider, "new slider", "Attack", knob, 11, 272, 24, 24 },
    { slider, "new slider", "Decay", knob, 35, 272, 24, 24 },
    { slider, "new slider", "Sustain", knob, 59, 272, 24, 24 },
    { slider, "new slider", "Release", knob, 83, 272, 24, 24 },
    { slider, "new slider", "Volume", knob, 110, 293, 53, 55 },
    { logo, "", "Tarnavel 2.1.1", "", 446, 292, 66, 24 },
    { textButton, "Load1", "", "Load", 10, 1, 31, 15 },
    { textButton, "Load2", "", "Load", 292, 1, 31, 15 },
    { textButton, "Save1", "", "Save png", 42, 1, 48, 15 },
    { textButton, "Save2", "", "Save png", 324, 1, 48, 15 },
    { textButton, "Save1", "", "Save wav", 91, 1, 48, 15 },
    { textButton, "Save2", "", "Save wav", 373, 1, 48, 15 },
    { picture, "", "", "", 10, 16, 256, 256 },
    { picture, "", "", "", 294, 16, 256, 256 },
    { textButton, "Blur", "Blur", "Blur", 204, 1, 31, 15 },
    { textButton, "Blur", "", "Blur", 487, 1, 31, 15 },
    { textButton, "Blur", "Use MIDI input for pitch", "M", 179, 333, 16, 15 },
    { textButton, "Blur", "Use MIDI input for pitch", "M", 365, 333, 16, 15 },
    { slider, "new slider", "Glide", knob, 603, 352, 24, 26 },
    { slider, "new slider", "Attack", knob, 295, 272, 24, 24 },
    { slider, "new slider", "Decay", knob, 319, 272, 24, 24 },
    { slider, "new slider", "Sustain", knob, 343, 272, 24, 24 },
    { slider, "new slider", "Release", knob, 367, 272, 24, 24 },
    { slider, "new slider", "PB Range", "24", 243, 272, 24, 24 },
    { slider, "new slider", "Brush Radius", "128", 174, 359, 70, 15 },
    { textButton, "Blur", "Circle Brush", "O", 77, 359, 18, 16 },
    { textButton, "Blur", "Square Brush", "[]", 96, 359, 18, 16 },
    { slider, "new slider", "Cutoff", knob, 6, 305, 48, 40 },
    { slider, "new slider", "Resonance", knob, 54, 305, 48, 40 },
    { slider, "new slider", "Feedback2", knob, 268, 212, 25, 24 },
    { textButton, "Blur", "Horizontal Line Brush", "\xe2\x80\x94", 39, 359, 18, 16 },
    { textButton, "Blur", "Vertical Line Brush", "|", 58, 359, 18, 16 },
    { textButton, "Blur", "Soft Brush", "Soft", 115, 359, 28, 16 },
    { slider, "new slider", "Brush Opacity", knob, 294, 359, 70, 15 },
    { selector, "new component", "", "", 393, 319, 166, 60 },
    { textButton, "Color", "Brush Color", " ", 371, 355, 24, 23 },
    { slider, "new slider", "FM", knob, 268, 70, 25, 24 },
    { slider, "new slider", "PM", knob, 268, 91, 25, 24 },
    { slider, "new slider", "AM", knob, 268, 112, 25, 24 },
    { slider, "new slider", "Bitwise AND", knob, 268, 132, 25, 24 },
    { slider, "new slider", "Bitwise OR", knob, 268, 152, 25, 24 },
    { slider, "new slider", "Bitwise XOR", knob, 268, 172, 25, 24 },
    { slider, "new slider", "Feedback1", knob, 268, 192, 25, 24 },
    { slider, "new slider", "FM", knob, 564, 69, 25, 24 },
    { slider, "new slider", "PM", knob, 564, 90, 25, 24 },
    { slider, "new slider", "AM", knob, 564, 111, 25, 24 },
    { slider, "new slider", "Bitwise AND", knob, 564, 131, 25, 24 },
    { slider, "new slider", "Bitwise OR", knob, 564, 151, 25, 24 },
    { slider, "new slider", "Bitwise XOR", knob, 564, 171, 25, 24 },
    { slider, "new slider", "Attack", knob, 555, 252, 24, 24 },
    { slider, "new slider", "Decay", knob, 575, 252, 24, 24 },
    { slider, "new slider", "Sustain", knob, 555, 273, 24, 24 },
    { slider, "new slider", "Release", knob, 575, 273, 24, 24 },
    { slider, "new slider", "Osc 3 Pitch", knob, 561, 298, 32, 32 },
    { textButton, "Blur", "Use MIDI input for pitch", "M", 569, 333, 16, 15 },
    { slider, "new slider", "Mod Depth", knob, 564, 201, 25, 24 },
    { slider, "new slider", "Osc 3 Mix", knob, 552, 224, 25, 24 },
    { slider, "new slider", "Osc 3 Waveform", knob, 558, 27, 35, 33 },
    { slider, "new slider", "Osc 1 Level", knob, 125, 386, 24, 24 },
    { slider, "new slider", "Stereo", knob, 574, 224, 25, 24 },
    { textButton, "Invert", "Invert colors (right click for brightness invert)", "Invert", 236, 1, 31, 15 },
    { textButton, "Invert", "Invert colors (right click for brightness invert)", "Invert", 519, 1, 31, 15 },
    { textButton, "Mirror", "Vertical mirror (right click for double)", "=", 148, 1, 15, 15 },
    { textButton, "Mirror", "Horizontal mirror (right click for double)", "||", 164, 1, 15, 15 },
    { textButton, "Mirror", "Vertical mirror (right click for double)", "=", 430, 1, 15, 15 },
    { textButton, "Mirror", "Horizontal mirror (right click for double)", "||", 446, 1, 15, 15 },
    { textButton, "Rotate", "Rotate (right click for counterclockwise)", "R", 180, 1, 15, 15 },
    { textButton, "Rotate", "Rotate (right click for counterclockwise)", "R", 462, 1, 15, 15 },
    { cursor, "cursor", "", "", -250, 29, 256, 256 },
};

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
    return false;
}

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
    ASSERT_EQ (editor.getNumChildComponents(), 72);

    for (int i = 0; i < 72; ++i)
    {
        const auto& row = controlTable[i];
        auto* c = editor.getChildComponent (i);
        SCOPED_TRACE (String ("row ") + String (i + 1) + " " + row.tooltip);

        EXPECT_TRUE (isKind (c, row.kind));
        EXPECT_EQ (c->getName(), row.name);
        EXPECT_EQ (tooltipOf (c), row.tooltip);
        EXPECT_EQ (c->getBounds(), Rectangle<int> (row.x, row.y, row.w, row.h));

        if (auto* b = dynamic_cast<TextButton*> (c))
        {
            EXPECT_EQ (b->getButtonText(), String::fromUTF8 (row.text));
        }

        if (auto* s = dynamic_cast<Slider*> (c))
        {
            EXPECT_EQ (s->getMaximum(), String (row.text).getDoubleValue());
            EXPECT_EQ (s->getMinimum(), 0.0);
            EXPECT_EQ (s->getTextBoxPosition(), Slider::NoTextBox);
            EXPECT_EQ (s->findColour (Slider::textBoxTextColourId), Colour (0x00000000));
        }
    }

    EXPECT_EQ (editor.oscMixSlider->getSliderStyle(), Slider::LinearHorizontal);
    EXPECT_EQ (editor.brushRadiusSlider->getSliderStyle(), Slider::LinearBar);
    EXPECT_EQ (editor.brushOpacitySlider->getSliderStyle(), Slider::LinearBar);
    EXPECT_EQ (editor.glideSlider->getSliderStyle(), Slider::RotaryVerticalDrag);
    EXPECT_EQ (editor.pbRangeSlider->getInterval(), 1.0);
    EXPECT_EQ (editor.brushRadiusSlider->getInterval(), 1.0);
    EXPECT_EQ (editor.volumeSlider->getInterval(), 0.0);

    EXPECT_EQ (editor.fm1Slider->findColour (Slider::rotarySliderOutlineColourId), Colour (0x50ffffff));
    EXPECT_EQ (editor.stereoSlider->findColour (Slider::rotarySliderFillColourId), Colours::white);
    EXPECT_EQ (editor.volumeSlider->findColour (Slider::thumbColourId), Colours::white);
    EXPECT_EQ (editor.midi3Button->findColour (TextButton::buttonOnColourId), Colours::coral);
    EXPECT_FALSE (editor.brushCursor->isVisible());
    bool clicks = true, childClicks = true;
    editor.brushCursor->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
}

TEST (EditorControls, OneSharedLookAndFeelOutlivesEveryEditor)
{
    auto* first = &ZorvLookAndFeel::getSharedInstance();
    for (int round = 0; round < 3; ++round)
    {
        EditorFixture a, b;
        EXPECT_EQ (&LookAndFeel::getDefaultLookAndFeel(), first);
        EXPECT_EQ (&a.editor->getLookAndFeel(), first);
        EXPECT_EQ (first->findColour (Slider::textBoxTextColourId), Colours::black);
    }
    EXPECT_EQ (&LookAndFeel::getDefaultLookAndFeel(), first) << "it stays the default after the editors close";
}

TEST (EditorControls, NewEditorStartsWithTheDefaultBrush)
{
    EditorFixture f;
    auto& e = *f.editor;

    EXPECT_EQ (e.brushRadius, 6.0f);
    EXPECT_EQ (e.brushRadiusSlider->getValue(), 6.0);
    EXPECT_EQ (e.brushOpacitySlider->getValue(), 1.0);
    EXPECT_EQ (e.brushShape, 0);
    EXPECT_EQ (e.softBrush, 0.0f);
    EXPECT_EQ (e.colourSelector->getCurrentColour(), Colours::black);
    EXPECT_TRUE (e.circleBrushButton->getToggleState());
    EXPECT_FALSE (e.squareBrushButton->getToggleState());
    EXPECT_FALSE (e.softBrushButton->getToggleState());
}

//==============================================================================
TEST (EditorRefresh, ShowsTheProcessorStateWithoutWritingBack)
{
    EditorFixture f;
    auto& e = *f.editor;
    HostNotifications host (*f.plugin);

    // Host automation of several parameters while the window is open: one coalesced change message.
    f.plugin->setParameter (Cutoff, 0.25f);
    f.plugin->setParameter (PBRange, 0.25f);
    f.plugin->setParameter (Glide, 0.75f);
    f.plugin->setParameter (ModBitwiseXOR, 0.125f);
    f.plugin->setParameter (Osc2Midi, 0.51f);
    f.plugin->setParameter (Osc1Midi, 0.5f);
    f.plugin->setParameter (Osc2Start, 300.0f / 65535.0f);
    f.plugin->setParameter (Osc1End, 2.0f);
    f.deliverChanges();

    EXPECT_EQ (e.cutoffSlider->getValue(), 0.25);
    EXPECT_EQ (e.pbRangeSlider->getValue(), 6.0);
    EXPECT_EQ (e.glideSlider->getValue(), 0.75) << "the unreachable knob follows its parameter";
    EXPECT_EQ (e.xor2Slider->getValue(), 0.125);
    EXPECT_TRUE (e.midi2Button->getToggleState());
    EXPECT_FALSE (e.midi1Button->getToggleState());
    EXPECT_EQ (e.picture2View->startMarker, 300);
    EXPECT_EQ (e.picture1View->endMarker, 65535) << "an out-of-range value stays on the picture";
    EXPECT_EQ (f.plugin->getEngine().windowStart (1), 300) << "what the markers show is what plays";
    EXPECT_TRUE (host.indices.empty());
}

TEST (EditorRefresh, FollowsParametersSetOnAnotherThread)
{
    // A host automating from its audio thread: the change message is sent later by the message thread.
    EditorFixture f;
    std::thread audioThread ([&f] { f.plugin->setParameter (Cutoff, 0.125f); });
    audioThread.join();
    EXPECT_EQ (f.plugin->getParameter (Cutoff), 0.125f);

    // The message loop's own steps, until the refresh came or long after it should have.
    const auto deadline = Time::getMillisecondCounter() + 5000;
    while (f.editor->cutoffSlider->getValue() != 0.125 && Time::getMillisecondCounter() < deadline)
    {
        while (dispatchNextMessageOnSystemQueue (true))
        {
        }
        Thread::sleep (5);
    }
    EXPECT_EQ (f.editor->cutoffSlider->getValue(), 0.125);
}

TEST (EditorRefresh, ViewsShareTheProcessorPictures)
{
    EditorFixture f;
    auto view = f.editor->picture1View->getShownPicture();
    EXPECT_EQ (view, f.plugin->getPicture (0));
    EXPECT_EQ (f.editor->picture2View->getShownPicture(), f.plugin->getPicture (1));

    view.setPixelAt (3, 4, Colours::red);
    EXPECT_EQ (f.plugin->getPicture (0).getPixelAt (3, 4), Colours::red);
}

//==============================================================================
TEST (EditorSliders, WriteTheirParameterAndTheShiftLinkedOne)
{
    struct Case
    {
        std::unique_ptr<Slider> TarnavelEditor::*slider;
        int parameter;
        int linked;
    };
    const Case cases[] {
        { &TarnavelEditor::oscMixSlider, ModOscMix, -1 },      { &TarnavelEditor::osc1PitchSlider, Osc1Octave, Osc2Octave },
        { &TarnavelEditor::osc2PitchSlider, Osc2Octave, Osc1Octave }, { &TarnavelEditor::osc3PitchSlider, Osc3Octave, -1 },
        { &TarnavelEditor::env1AttackSlider, Osc1Attack, -1 }, { &TarnavelEditor::env1DecaySlider, Osc1Decay, Osc1Release },
        { &TarnavelEditor::env1SustainSlider, Osc1Sustain, -1 }, { &TarnavelEditor::env1ReleaseSlider, Osc1Release, Osc1Decay },
        { &TarnavelEditor::env2AttackSlider, Osc2Attack, -1 }, { &TarnavelEditor::env2DecaySlider, Osc2Decay, Osc2Release },
        { &TarnavelEditor::env2SustainSlider, Osc2Sustain, -1 }, { &TarnavelEditor::env2ReleaseSlider, Osc2Release, Osc2Decay },
        { &TarnavelEditor::env3AttackSlider, Osc3Attack, -1 }, { &TarnavelEditor::env3DecaySlider, Osc3Decay, Osc3Release },
        { &TarnavelEditor::env3SustainSlider, Osc3Sustain, -1 }, { &TarnavelEditor::env3ReleaseSlider, Osc3Release, Osc3Decay },
        { &TarnavelEditor::volumeSlider, Volume, -1 },         { &TarnavelEditor::glideSlider, Glide, -1 },
        { &TarnavelEditor::cutoffSlider, Cutoff, -1 },         { &TarnavelEditor::resonanceSlider, Resonance, -1 },
        { &TarnavelEditor::feedback1Slider, Osc1Feedback, -1 }, { &TarnavelEditor::feedback2Slider, Osc2Feedback, -1 },
        { &TarnavelEditor::am1Slider, SatAM, -1 },             { &TarnavelEditor::pm1Slider, HuePM, -1 },
        { &TarnavelEditor::fm1Slider, LumFM, -1 },             { &TarnavelEditor::and1Slider, LumBitwiseAND, -1 },
        { &TarnavelEditor::or1Slider, SatBitwiseOR, -1 },      { &TarnavelEditor::xor1Slider, HueBitwiseXOR, -1 },
        { &TarnavelEditor::am2Slider, ModAM, -1 },             { &TarnavelEditor::pm2Slider, ModPM, -1 },
        { &TarnavelEditor::fm2Slider, ModFM, -1 },             { &TarnavelEditor::and2Slider, ModBitwiseAND, -1 },
        { &TarnavelEditor::or2Slider, ModBitwiseOR, -1 },      { &TarnavelEditor::xor2Slider, ModBitwiseXOR, -1 },
        { &TarnavelEditor::modDepthSlider, ModToOsc3, -1 },    { &TarnavelEditor::osc3MixSlider, Osc3ModMix, -1 },
        { &TarnavelEditor::osc3WaveformSlider, Osc3Waveform, -1 }, { &TarnavelEditor::osc1LevelSlider, Osc1ModLevel, -1 },
        { &TarnavelEditor::stereoSlider, Stereo, -1 },
    };

    for (const bool shift : { false, true })
        for (const auto& c : cases)
        {
            EditorFixture f;
            HostNotifications host (*f.plugin);
            SCOPED_TRACE (String (parameterName (c.parameter)) + (shift ? " with Shift" : ""));

            ModifierKeys::currentModifiers = shift ? shiftKey : ModifierKeys();
            (f.editor.get()->*c.slider)->setValue (0.375, sendNotificationSync);
            ModifierKeys::currentModifiers = ModifierKeys();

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
    f.editor->pbRangeSlider->setValue (12.0, sendNotificationSync);
    EXPECT_EQ (f.plugin->getParameter (PBRange), 0.5f);
}

TEST (EditorSliders, BrushSlidersChangeOnlyTheBrush)
{
    EditorFixture f;
    HostNotifications host (*f.plugin);
    f.editor->brushRadiusSlider->setValue (20.0, sendNotificationSync);
    f.editor->brushOpacitySlider->setValue (0.5, sendNotificationSync);

    EXPECT_EQ (f.editor->brushRadius, 20.0f);
    EXPECT_TRUE (host.indices.empty());
    EXPECT_EQ (f.editor->brushCursor->getCursorImage().getPixelAt (128, 128).getAlpha(), 127) << "half-opaque footprint";
}

//==============================================================================
TEST (EditorButtons, MidiButtonsToggleAndWriteTheirParameter)
{
    EditorFixture f;
    auto& button = *f.editor->midi2Button;
    f.plugin->setParameter (Osc2Midi, 0.0f);
    f.deliverChanges();
    ASSERT_FALSE (button.getToggleState());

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
    struct Case
    {
        TextButton* button;
        int shape;
    };
    const Case cases[] { { e.squareBrushButton.get(), 1 }, { e.hLineBrushButton.get(), 4 },
                         { e.vLineBrushButton.get(), 3 }, { e.circleBrushButton.get(), 0 } };

    for (const auto& c : cases)
    {
        e.buttonClicked (c.button);
        EXPECT_EQ (e.brushShape, c.shape);
        for (auto* b : { e.circleBrushButton.get(), e.squareBrushButton.get(), e.hLineBrushButton.get(), e.vLineBrushButton.get() })
            EXPECT_EQ (b->getToggleState(), b == c.button) << c.shape;
    }

    e.buttonClicked (e.softBrushButton.get());
    EXPECT_EQ (e.softBrush, 1.0f);
    EXPECT_TRUE (e.softBrushButton->getToggleState());
    e.buttonClicked (e.softBrushButton.get());
    EXPECT_EQ (e.softBrush, 0.0f);
}

TEST (EditorButtons, ColourButtonShowsTheSelectorColour)
{
    EditorFixture f;
    f.editor->colourSelector->setCurrentColour (Colours::orange, sendNotificationSync);
    EXPECT_EQ (f.editor->colourButton->findColour (TextButton::buttonColourId), Colours::orange);
}

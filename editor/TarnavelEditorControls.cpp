#include "TarnavelEditor.h"

using namespace juce;

namespace
{
enum class ColourGroup { none, white, yellow, yellowWhite };

void applyColourGroup (Slider& slider, ColourGroup group)
{
    if (group == ColourGroup::none)
        return;

    slider.setColour (Slider::thumbColourId, group == ColourGroup::white ? Colours::white : Colours::yellow);
    if (group == ColourGroup::yellow)
    {
        slider.setColour (Slider::rotarySliderFillColourId, Colour (0x66ffffff));
        slider.setColour (Slider::rotarySliderOutlineColourId, Colour (0x50ffffff));
    }
    else if (group == ColourGroup::yellowWhite)
    {
        slider.setColour (Slider::rotarySliderFillColourId, Colours::white);
        slider.setColour (Slider::rotarySliderOutlineColourId, Colour (0x66ffffff));
    }
}

enum class Clicks { none, listener, mouse };
} // namespace

void TarnavelEditor::createControls()
{
    const auto knob = Slider::RotaryVerticalDrag;
    const auto W = ColourGroup::white, Y = ColourGroup::yellow, Y2 = ColourGroup::yellowWhite;

    const auto slider = [this] (const char* tooltip, Slider::SliderStyle style, ColourGroup group, double maximum = 1.0,
                                double step = 0.0)
    {
        auto s = std::make_unique<Slider> ("new slider");
        addAndMakeVisible (*s);
        s->setTooltip (tooltip);
        s->setRange (0.0, maximum, step);
        s->setSliderStyle (style);
        s->setTextBoxStyle (Slider::NoTextBox, false, 80, 20);
        s->setColour (Slider::textBoxTextColourId, Colour (0x00000000));
        applyColourGroup (*s, group);
        s->addListener (this);
        return s;
    };

    const auto button = [this] (const char* name, const char* tooltip, const String& text, Clicks clicks, bool coral)
    {
        auto b = std::make_unique<TextButton> (name, String());
        addAndMakeVisible (*b);
        b->setTooltip (tooltip);
        if (text.isNotEmpty())
            b->setButtonText (text);
        if (clicks == Clicks::listener)
            b->addListener (this);
        if (coral)
            b->setColour (TextButton::buttonOnColourId, Colours::coral);
        return b;
    };

    const auto made = [this] (auto component)
    {
        addAndMakeVisible (*component);
        return component;
    };

    const auto L = Clicks::listener, M = Clicks::mouse;
    const String bar = String::charToString (0x7c), emDash = String::charToString (0x2014);

    oscMixSlider = slider ("Osc Mix", Slider::LinearHorizontal, ColourGroup::none);
    osc1PitchSlider = slider ("Osc 1 Pitch", knob, W);
    osc2PitchSlider = slider ("Osc 2 Pitch", knob, W);
    env1AttackSlider = slider ("Attack", knob, W);
    env1DecaySlider = slider ("Decay", knob, W);
    env1SustainSlider = slider ("Sustain", knob, W);
    env1ReleaseSlider = slider ("Release", knob, W);
    volumeSlider = slider ("Volume", knob, W);
    logoButton = made (std::make_unique<ZorvButton>());
    load1Button = button ("Load1", "", "Load", L, false);
    load2Button = button ("Load2", "", "Load", L, false);
    savePng1Button = button ("Save1", "", "Save png", L, false);
    savePng2Button = button ("Save2", "", "Save png", L, false);
    saveWav1Button = button ("Save1", "", "Save wav", L, false);
    saveWav2Button = button ("Save2", "", "Save wav", L, false);
    picture1View = made (std::make_unique<ZorvImageComponent>());
    picture2View = made (std::make_unique<ZorvImageComponent>());
    blur1Button = button ("Blur", "Blur", "", L, false);
    blur2Button = button ("Blur", "", "", L, false);
    midi1Button = button ("Blur", "Use MIDI input for pitch", "M", L, true);
    midi2Button = button ("Blur", "Use MIDI input for pitch", "M", L, true);
    glideSlider = slider ("Glide", knob, W);
    env2AttackSlider = slider ("Attack", knob, W);
    env2DecaySlider = slider ("Decay", knob, W);
    env2SustainSlider = slider ("Sustain", knob, W);
    env2ReleaseSlider = slider ("Release", knob, W);
    pbRangeSlider = slider ("PB Range", knob, W, 24.0, 1.0);
    brushRadiusSlider = slider ("Brush Radius", Slider::LinearBar, W, 128.0, 1.0);
    circleBrushButton = button ("Blur", "Circle Brush", "O", L, true);
    squareBrushButton = button ("Blur", "Square Brush", "[]", L, true);
    cutoffSlider = slider ("Cutoff", knob, W);
    resonanceSlider = slider ("Resonance", knob, W);
    feedback2Slider = slider ("Feedback2", knob, Y);
    hLineBrushButton = button ("Blur", "Horizontal Line Brush", emDash, L, true);
    vLineBrushButton = button ("Blur", "Vertical Line Brush", bar, L, true);
    softBrushButton = button ("Blur", "Soft Brush", "Soft", L, true);
    brushOpacitySlider = slider ("Brush Opacity", Slider::LinearBar, W);
    colourSelector = made (std::make_unique<ColourSelector> (ColourSelector::showColourspace, 4, 7));
    colourSelector->setName ("new component");
    colourButton = button ("Color", "Brush Color", " ", L, true);
    fm1Slider = slider ("FM", knob, Y);
    pm1Slider = slider ("PM", knob, Y);
    am1Slider = slider ("AM", knob, Y);
    and1Slider = slider ("Bitwise AND", knob, Y);
    or1Slider = slider ("Bitwise OR", knob, Y);
    xor1Slider = slider ("Bitwise XOR", knob, Y);
    feedback1Slider = slider ("Feedback1", knob, Y);
    fm2Slider = slider ("FM", knob, Y);
    pm2Slider = slider ("PM", knob, Y);
    am2Slider = slider ("AM", knob, Y);
    and2Slider = slider ("Bitwise AND", knob, Y);
    or2Slider = slider ("Bitwise OR", knob, Y);
    xor2Slider = slider ("Bitwise XOR", knob, Y);
    env3AttackSlider = slider ("Attack", knob, W);
    env3DecaySlider = slider ("Decay", knob, W);
    env3SustainSlider = slider ("Sustain", knob, W);
    env3ReleaseSlider = slider ("Release", knob, W);
    osc3PitchSlider = slider ("Osc 3 Pitch", knob, W);
    midi3Button = button ("Blur", "Use MIDI input for pitch", "M", L, true);
    modDepthSlider = slider ("Mod Depth", knob, Y);
    osc3MixSlider = slider ("Osc 3 Mix", knob, Y2);
    osc3WaveformSlider = slider ("Osc 3 Waveform", knob, Y2);
    osc1LevelSlider = slider ("Osc 1 Level", knob, W);
    stereoSlider = slider ("Stereo", knob, Y2);
    invert1Button = button ("Invert", "Invert colors (right click for brightness invert)", "", M, false);
    invert2Button = button ("Invert", "Invert colors (right click for brightness invert)", "", M, false);
    vMirror1Button = button ("Mirror", "Vertical mirror (right click for double)", "=", M, false);
    hMirror1Button = button ("Mirror", "Horizontal mirror (right click for double)", bar + bar, M, false);
    vMirror2Button = button ("Mirror", "Vertical mirror (right click for double)", "=", M, false);
    hMirror2Button = button ("Mirror", "Horizontal mirror (right click for double)", bar + bar, M, false);
    rotate1Button = button ("Rotate", "Rotate (right click for counterclockwise)", "R", M, false);
    rotate2Button = button ("Rotate", "Rotate (right click for counterclockwise)", "R", M, false);
    brushCursor = made (std::make_unique<CursorComponent>());
    brushCursor->setName ("cursor");
}

void TarnavelEditor::deleteControls()
{
    // Children go in creation order; the pointers are cleared as they go.
    oscMixSlider.reset(); osc1PitchSlider.reset(); osc2PitchSlider.reset(); env1AttackSlider.reset();
    env1DecaySlider.reset(); env1SustainSlider.reset(); env1ReleaseSlider.reset(); volumeSlider.reset();
    logoButton.reset(); load1Button.reset(); load2Button.reset(); savePng1Button.reset(); savePng2Button.reset();
    saveWav1Button.reset(); saveWav2Button.reset(); picture1View.reset(); picture2View.reset(); blur1Button.reset();
    blur2Button.reset(); midi1Button.reset(); midi2Button.reset(); glideSlider.reset(); env2AttackSlider.reset();
    env2DecaySlider.reset(); env2SustainSlider.reset(); env2ReleaseSlider.reset(); pbRangeSlider.reset();
    brushRadiusSlider.reset(); circleBrushButton.reset(); squareBrushButton.reset(); cutoffSlider.reset();
    resonanceSlider.reset(); feedback2Slider.reset(); hLineBrushButton.reset(); vLineBrushButton.reset();
    softBrushButton.reset(); brushOpacitySlider.reset(); colourSelector.reset(); colourButton.reset();
    fm1Slider.reset(); pm1Slider.reset(); am1Slider.reset(); and1Slider.reset(); or1Slider.reset(); xor1Slider.reset();
    feedback1Slider.reset(); fm2Slider.reset(); pm2Slider.reset(); am2Slider.reset(); and2Slider.reset();
    or2Slider.reset(); xor2Slider.reset(); env3AttackSlider.reset(); env3DecaySlider.reset(); env3SustainSlider.reset();
    env3ReleaseSlider.reset(); osc3PitchSlider.reset(); midi3Button.reset(); modDepthSlider.reset();
    osc3MixSlider.reset(); osc3WaveformSlider.reset(); osc1LevelSlider.reset(); stereoSlider.reset();
    invert1Button.reset(); invert2Button.reset(); vMirror1Button.reset(); hMirror1Button.reset();
    vMirror2Button.reset(); hMirror2Button.reset(); rotate1Button.reset(); rotate2Button.reset(); brushCursor.reset();
}

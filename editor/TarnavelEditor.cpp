#include "TarnavelEditor.h"

#include "lookandfeel/ZorvLookAndFeel.h"
#include "plugin/TarnavelPlugin.h"

using namespace juce;

TarnavelEditor::TarnavelEditor (TarnavelPlugin& owner)
    : AudioProcessorEditor (owner), plugin (owner)
{
    createControls();

    for (auto* slider : { env1AttackSlider.get(), env1DecaySlider.get(), env1SustainSlider.get(), env1ReleaseSlider.get(),
                          osc1PitchSlider.get(), osc2PitchSlider.get() })
        slider->setSliderSnapsToMousePosition (false);

    setSize (designWidth, designHeight);
    setWantsKeyboardFocus (true);
    applyZoom();

    LookAndFeel::setDefaultLookAndFeel (&ZorvLookAndFeel::getSharedInstance());
    getLookAndFeel().setColour (Slider::textBoxTextColourId, Colours::black);

    plugin.addChangeListener (this);
    picture1View->addMouseListener (this, false);
    picture2View->addMouseListener (this, false);

    for (auto* slider : { pbRangeSlider.get(), brushRadiusSlider.get(), brushOpacitySlider.get() })
        slider->setPopupDisplayEnabled (true, false, this);

    colourSelector->setCurrentColour (Colours::black);
    colourSelector->addChangeListener (this);

    brushRadius = 6.0f;
    brushRadiusSlider->setValue (6.0, dontSendNotification);
    brushOpacitySlider->setValue (1.0, sendNotificationAsync);
    brushShape = 0;
    softBrush = 0.0f;

    picture1View->setMouseCursor (MouseCursor::CrosshairCursor);
    picture2View->setMouseCursor (MouseCursor::CrosshairCursor);

    brushCursor->setVisible (false);
    brushCursor->setInterceptsMouseClicks (false, false);
    brushCursor->setOpaque (false);

    for (auto* slider : { stereoSlider.get(), osc1PitchSlider.get(), osc2PitchSlider.get(), osc3PitchSlider.get() })
        slider->setDoubleClickReturnValue (true, 0.5);

    for (auto* button : { invert1Button.get(), invert2Button.get(), vMirror1Button.get(), hMirror1Button.get(),
                          vMirror2Button.get(), hMirror2Button.get(), rotate1Button.get(), rotate2Button.get() })
        button->addMouseListener (this, false);

    logoButton->setTooltip (String ("Tarnavel ") + "2.1.1");

    refreshFromProcessor();
    plugin.dispatchPendingMessages();
}

TarnavelEditor::~TarnavelEditor()
{
    replaceQuestion.reset();
    // The host may destroy the processor's editor from inside the processor's own teardown, but never after it.
    plugin.dispatchPendingMessages();
    plugin.removeChangeListener (this);

    deleteControls();
}

int TarnavelEditor::pictureOf (const Component* component) const
{
    if (component != nullptr && component == picture1View.get())
        return 0;
    if (component != nullptr && component == picture2View.get())
        return 1;
    return -1;
}

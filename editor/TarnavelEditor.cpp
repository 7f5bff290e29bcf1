/*
 * Constructs and tears down the plug-in window. The constructor wires the panels and strips to the
 * editor as their listener, and registers for the processor's change messages. It also hooks the
 * mouse events of the views and the operation buttons, then loads every control from the
 * processor. The destructor undoes the listening and removes the children before the members that
 * own them are destroyed.
 */
#include "TarnavelEditor.h"

#include "lookandfeel/ZorvLookAndFeel.h"
#include "plugin/TarnavelPlugin.h"

using namespace juce;

TarnavelEditor::TarnavelEditor (TarnavelPlugin& owner)
    : AudioProcessorEditor (owner),
      pictures { { 0, *this, *this }, { 1, *this, *this } },
      envelopes { { 0, *this }, { 1, *this }, { 2, *this } },
      brushBar (*this, *this),
      plugin (owner)
{
    // Runs before the per-control settings below, which change controls that this has already set
    // up.
    createControls();

    // Only the first envelope's knobs and the first two pitch knobs stop jumping to the click
    // position.
    for (auto* slider : envelopes[0].knobs())
        slider->setSliderSnapsToMousePosition (false);
    for (auto* slider : { &osc1PitchSlider, &osc2PitchSlider })
        slider->setSliderSnapsToMousePosition (false);

    setSize (designWidth, designHeight);
    setWantsKeyboardFocus (true);
    applyZoom();

    // The default look and feel is global, so it affects every component that has no look and feel
    // of its own.
    LookAndFeel::setDefaultLookAndFeel (&ZorvLookAndFeel::getSharedInstance());
    getLookAndFeel().setColour (Slider::textBoxTextColourId, Colours::black);

    plugin.addChangeListener (this);
    // The editor listens to the views' mouse events, so its own mouse overrides handle painting on
    // the pictures.
    for (auto& panel : pictures)
        panel.view.addMouseListener (this, false);

    for (auto* slider : { &pbRangeSlider, &brushBar.radiusSlider, &brushBar.opacitySlider })
        slider->setPopupDisplayEnabled (true, false, this);

    brushBar.startFresh (*this);

    for (auto& panel : pictures)
    {
        panel.view.setMouseCursor (MouseCursor::CrosshairCursor);
        // The views lock the same mutex that paintDab takes while it writes pixels.
        panel.view.setPixelLock (plugin.getPictures().writeLock());
    }

    brushCursor.setVisible (false);
    // The cursor image passes every click through, so the views under it still receive the mouse.
    brushCursor.setInterceptsMouseClicks (false, false);
    brushCursor.setOpaque (false);

    // A double-click on these knobs sets them to the middle of their range.
    for (auto* slider : { &stereoSlider, &osc1PitchSlider, &osc2PitchSlider, &osc3PitchSlider })
        slider->setDoubleClickReturnValue (true, 0.5);

    for (auto& panel : pictures)
        for (auto* button : panel.operationButtons())
            button->addMouseListener (this, false);

    // The version is the build's (the CMake project version), written nowhere else.
    logoButton.setTooltip (String ("Tarnavel ") + JucePlugin_VersionString);

    refreshFromProcessor();
    // Delivers any change message that is still queued before the constructor returns.
    plugin.dispatchPendingMessages();
}

TarnavelEditor::~TarnavelEditor()
{
    // Closes any open replace question before the listening ends.
    replaceQuestion.reset();
    // The host may destroy the processor's editor from inside the processor's own teardown, but never after it.
    plugin.dispatchPendingMessages();
    plugin.removeChangeListener (this);

    // The children leave in the order they came, before the members that own them are destroyed.
    while (getNumChildComponents() > 0)
        removeChildComponent (0);
}

int TarnavelEditor::pictureOf (const Component* component) const
{
    // A null component never matches, so it gives -1.
    for (const auto& panel : pictures)
        if (component != nullptr && component == &panel.view)
            return panel.picture;
    return -1;
}

#pragma once

#include "engine/Engine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// The view of one wave picture with its window markers: green start, red end. The editor writes the
// public members directly.
class ZorvImageComponent : public juce::Component
{
public:
    ZorvImageComponent();
    ~ZorvImageComponent() override;

    // Shares the given picture's pixels; a handle to the pixels already shown changes nothing.
    void setShownPicture (juce::Image picture);
    juce::Image getShownPicture() const { return shownPicture; }
    // The lock under which the shown pixels change, which drawing them takes too: another thread may be
    // writing a restored picture into them.
    void setPixelLock (const juce::CriticalSection& lock) { pixelLock = &lock; }

    void paint (juce::Graphics& g) override;

    int32_t startMarker = 0; // sample index: pixel (index % 256, index / 256)
    int32_t endMarker = tarnavel::lastSampleIndex;
    int32_t lastStrokeX = -1; // -1: no paint stroke in progress
    int32_t lastStrokeY = -1;
    juce::Image shownPicture;

private:
    juce::CriticalSection lockOfItsOwn; // until the owner names the shared one
    const juce::CriticalSection* pixelLock = &lockOfItsOwn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvImageComponent)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's logo: a button that only shows the compiled-in logo picture, the same in every state.
class ZorvButton : public juce::Button
{
public:
    ZorvButton();
    ~ZorvButton() override;

    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

    juce::Image logo;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvButton)
};

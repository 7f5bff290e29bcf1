#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A see-through overlay that shows the brush footprint under the pointer; clicks fall through it.
class CursorComponent : public juce::Component
{
public:
    CursorComponent();
    ~CursorComponent() override;

    juce::Image getCursorImage() const { return cursorImage; }

    void paint (juce::Graphics& g) override;

private:
    juce::Image cursorImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CursorComponent)
};

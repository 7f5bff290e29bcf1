#include "CursorComponent.h"

CursorComponent::CursorComponent()
    : cursorImage (juce::Image::ARGB, 256, 256, true)
{
    setMouseClickGrabsKeyboardFocus (false);
}

CursorComponent::~CursorComponent() = default;

void CursorComponent::paint (juce::Graphics& g)
{
    g.drawImage (cursorImage, 0, 0, 256, 256, 0, 0, 256, 256);
}

#include "ZorvImageComponent.h"

namespace
{
void drawMarker (juce::Graphics& g, int32_t index, juce::Colour colour)
{
    const float x = (float) (index % 256), y = (float) (index / 256);
    g.setColour (colour);
    g.drawEllipse (x - 2.0f, y - 2.0f, 4.0f, 4.0f, 2.0f);
}
} // namespace

ZorvImageComponent::ZorvImageComponent()
{
    setMouseClickGrabsKeyboardFocus (false);
}

ZorvImageComponent::~ZorvImageComponent() = default;

void ZorvImageComponent::setShownPicture (juce::Image picture)
{
    if (picture.getPixelData() != shownPicture.getPixelData())
        shownPicture = picture;
}

void ZorvImageComponent::paint (juce::Graphics& g)
{
    if (shownPicture.isValid())
        g.drawImage (shownPicture, 0, 0, 256, 256, 0, 0, shownPicture.getWidth(), shownPicture.getHeight());

    drawMarker (g, startMarker, juce::Colours::green);
    drawMarker (g, endMarker, juce::Colours::red);
}

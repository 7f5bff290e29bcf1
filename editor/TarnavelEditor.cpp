#include "TarnavelEditor.h"

#include "plugin/TarnavelPlugin.h"

TarnavelEditor::TarnavelEditor (TarnavelPlugin& owner)
    : juce::AudioProcessorEditor (owner), plugin (owner)
{
    setSize (600, 380);
}

TarnavelEditor::~TarnavelEditor() = default;

void TarnavelEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.drawImage (plugin.getPicture (0), 20, 60, 256, 256, 0, 0, 256, 256);
    g.drawImage (plugin.getPicture (1), 320, 60, 256, 256, 0, 0, 256, 256);
}

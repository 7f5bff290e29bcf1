/*
 * Creates the editor with new; the caller owns the returned object.
 */
#include "TarnavelEditor.h"
#include "plugin/EditorFactory.h"

juce::AudioProcessorEditor* createTarnavelEditor (TarnavelPlugin& plugin) { return new TarnavelEditor (plugin); }

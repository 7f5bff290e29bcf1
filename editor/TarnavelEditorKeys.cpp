#include "TarnavelEditor.h"
#include "ZoomSteps.h"

#include "plugin/TarnavelPlugin.h"

using namespace juce;

// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, Ctrl and + or - zoom by a step; anything else goes on to the host.
bool TarnavelEditor::keyPressed (const KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (! mods.isCtrlDown() || mods.isAltDown())
        return false;

    const auto code = key.getKeyCode();
    const auto letter = code > 0 && code < 256 ? CharacterFunctions::toUpperCase ((juce_wchar) code) : (juce_wchar) 0;
    auto& history = plugin.getPictureHistory();

    if (letter == 'Z' && ! mods.isShiftDown())
        history.undo();
    else if (letter == 'Z' || (letter == 'Y' && ! mods.isShiftDown()))
        history.redo();
    else if (code == '+' || code == '=' || code == KeyPress::numberPadAdd)
        setZoom (zoom_steps::next (zoom, true));
    else if (code == '-' || code == '_' || code == KeyPress::numberPadSubtract)
        setZoom (zoom_steps::next (zoom, false));
    else
        return false;

    return true;
}

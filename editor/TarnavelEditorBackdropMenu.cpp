/*
 * Builds the backdrop's right-click menu and acts on the item chosen. The menu offers undo and
 * redo from the picture history, followed by a submenu with one item for each zoom step.
 * showBackdropMenu opens the menu asynchronously and passes the result to backdropMenuItemChosen.
 */
#include "TarnavelEditor.h"
#include "ZoomSteps.h"

#include "plugin/TarnavelPlugin.h"

using namespace juce;

namespace
{
enum MenuItem
{
    // Item ids start at 1, because 0 is the result when the menu is dismissed. Zoom ids start at
    // 100, clear of undo and redo.
    undoItem = 1,
    redoItem,
    firstZoomItem = 100
};

String withName (const char* action, const String& name)
{
    // With an empty edit name the item reads just "Undo" or "Redo".
    return name.isEmpty() ? String (action) : String (action) + " " + name;
}
} // namespace

PopupMenu TarnavelEditor::createBackdropMenu()
{
    const auto& history = plugin.getPictureHistory();
    PopupMenu menu;
    menu.addItem (undoItem, withName ("Undo", history.undoName()), history.canUndo());
    menu.addItem (redoItem, withName ("Redo", history.redoName()), history.canRedo());

    PopupMenu zoomMenu;
    for (size_t i = 0; i < zoom_steps::steps.size(); ++i)
    {
        const auto step = zoom_steps::steps[i];
        // Example: step 1.5 gives "150 %". The tick needs step to equal zoom exactly.
        zoomMenu.addItem (firstZoomItem + (int) i, String (roundToInt (step * 100.0)) + " %", true, step == zoom);
    }
    menu.addSubMenu ("Zoom", zoomMenu);
    return menu;
}

void TarnavelEditor::backdropMenuItemChosen (int item)
{
    auto& history = plugin.getPictureHistory();
    if (item == undoItem)
        history.undo();
    else if (item == redoItem)
        history.redo();
    else if (item >= firstZoomItem && item < firstZoomItem + (int) zoom_steps::steps.size())
        setZoom (zoom_steps::steps[(size_t) (item - firstZoomItem)]);
}

void TarnavelEditor::showBackdropMenu()
{
    // The SafePointer drops the result if the editor is destroyed before the asynchronous menu
    // returns.
    createBackdropMenu().showMenuAsync (PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                                        [editor = SafePointer<TarnavelEditor> (this)] (int item)
                                        {
        if (editor != nullptr)
            editor->backdropMenuItemChosen (item);
    });
}

#include "TarnavelEditor.h"

#include "plugin/TarnavelPlugin.h"

using namespace juce;

namespace
{
enum MenuItem { undoItem = 1, redoItem };

String withName (const char* action, const String& name)
{
    return name.isEmpty() ? String (action) : String (action) + " " + name;
}
} // namespace

PopupMenu TarnavelEditor::createBackdropMenu()
{
    const auto& history = plugin.getPictureHistory();
    PopupMenu menu;
    menu.addItem (undoItem, withName ("Undo", history.undoName()), history.canUndo());
    menu.addItem (redoItem, withName ("Redo", history.redoName()), history.canRedo());
    return menu;
}

void TarnavelEditor::backdropMenuItemChosen (int item)
{
    auto& history = plugin.getPictureHistory();
    if (item == undoItem)
        history.undo();
    else if (item == redoItem)
        history.redo();
}

void TarnavelEditor::showBackdropMenu()
{
    createBackdropMenu().showMenuAsync (PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                                        [editor = SafePointer<TarnavelEditor> (this)] (int item)
                                        {
                                            if (editor != nullptr)
                                                editor->backdropMenuItemChosen (item);
                                        });
}

#include "TarnavelEditor.h"

using namespace juce;

void TarnavelEditor::tellFileProblem (const String& action, const File& file, const Result& problem)
{
    if (problem.wasOk())
        return;

    // A window of its own over the editor, answered asynchronously: nothing waits for it, neither the host nor
    // the audio, and the editor's own pixels stay as they are.
    const auto name = file.getFileName().isNotEmpty() ? file.getFileName() : file.getFullPathName();
    fileProblemNotice = std::make_unique<AlertWindow> (action, name + " " + problem.getErrorMessage() + ".",
                                                       MessageBoxIconType::WarningIcon, this);
    fileProblemNotice->addButton ("OK", 0, KeyPress (KeyPress::returnKey), KeyPress (KeyPress::escapeKey));
    fileProblemNotice->enterModalState (true,
                                        ModalCallbackFunction::create (
                                            [editor = SafePointer<TarnavelEditor> (this),
                                             notice = SafePointer<AlertWindow> (fileProblemNotice.get())] (int)
                                            {
        if (editor != nullptr && notice != nullptr && editor->fileProblemNotice.get() == notice.getComponent())
            editor->fileProblemNotice.reset();
                                        }),
                                        false);
}

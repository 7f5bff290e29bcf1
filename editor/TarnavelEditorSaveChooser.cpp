/*
 * Saves a picture as a PNG image or WAV audio through an asynchronous chooser. The chooser
 * callback stores the chosen folder and passes the file to saveChosenFile. That function adds the
 * right extension and, if this names a different file that already exists, asks through an
 * asynchronous alert before writing. savePictureTo writes the file and reports a failing Result
 * through tellFileProblem. The fileChooser and replaceQuestion members keep the pending chooser
 * and question alive.
 */
#include "TarnavelEditor.h"

#include "EditorSettings.h"
#include "plugin/TarnavelPlugin.h"

using namespace juce;

namespace
{
// The same title labels the chooser, the replace question and any problem report.
String saveTitle (bool asWave) { return asWave ? "Save wav audio..." : "Save png image..."; }
} // namespace

void TarnavelEditor::chooseFileToSave (int picture, bool asWave)
{
    fileChooser = std::make_unique<FileChooser> (saveTitle (asWave), editor_settings::chooserFolder(),
                                                 asWave ? "*.wav" : "*.png");
    fileChooser->launchAsync (FileBrowserComponent::saveMode | FileBrowserComponent::canSelectFiles
                                  | FileBrowserComponent::warnAboutOverwriting,
                              [this, picture, asWave] (const FileChooser& chooser)
                              {
        const auto file = chooser.getResult();
        if (file == File())
            return;
        editor_settings::writeChooserFolder (file.getParentDirectory());
        saveChosenFile (picture, asWave, file);
    });
}

void TarnavelEditor::saveChosenFile (int picture, bool asWave, const File& chosen)
{
    const String extension = asWave ? "wav" : "png";
    // Example: "loop" chosen for a wave becomes "loop.wav"; "a.png" chosen for an image is kept as
    // it is.
    const auto file = chosen.hasFileExtension (extension) ? chosen : chosen.withFileExtension (extension);

    // The chooser asked before replacing the name as chosen; a name that gets its extension here is
    // another file, which is never replaced without asking too.
    if (file == chosen || ! file.exists())
    {
        savePictureTo (picture, asWave, file);
        return;
    }

    // Owned by replaceQuestion; a newer question replaces this one, so an older callback then
    // fails the identity check below.
    replaceQuestion = std::make_unique<AlertWindow> (saveTitle (asWave),
                                                     file.getFileName() + " already exists. Do you want to replace it?",
                                                     MessageBoxIconType::WarningIcon, this);
    replaceQuestion->addButton ("Replace", 1, KeyPress (KeyPress::returnKey));
    replaceQuestion->addButton ("Cancel", 0, KeyPress (KeyPress::escapeKey));

    // Answered asynchronously (plug-ins run no modal loops); a closed editor or a newer question wins.
    replaceQuestion->enterModalState (
        true,
        ModalCallbackFunction::create (
            [editor = SafePointer<TarnavelEditor> (this), question = SafePointer<AlertWindow> (replaceQuestion.get()),
             picture, asWave, file] (int answer)
            {
        if (editor == nullptr || question == nullptr || editor->replaceQuestion.get() != question.getComponent())
            return;
        // The question is cleared before the save, so only one answer ever acts on it.
        editor->replaceQuestion.reset();
        // 1 is the return value of the Replace button; Cancel and Escape give 0 and nothing is
        // saved.
        if (answer == 1)
            editor->savePictureTo (picture, asWave, file);
        }),
        false);
}

void TarnavelEditor::savePictureTo (int picture, bool asWave, const File& file)
{
    tellFileProblem (saveTitle (asWave), file,
                     asWave ? plugin.savePictureAsWav (picture, file) : plugin.savePictureAsPng (picture, file));
}

#include "EditorFixture.h"
#include "HostXErrors.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/UniqueTempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace juce
{
// The framework's own step of its message loop (declared in its sources only): delivers asynchronous
// answers without a modal loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using namespace juce;

namespace
{
void deliverMessages()
{
    while (dispatchNextMessageOnSystemQueue (true))
    {
    }
}

Component* modalWindow()
{
    auto& modal = *ModalComponentManager::getInstance();
    return modal.getNumModalComponents() > 0 ? modal.getModalComponent (0) : nullptr;
}

template <typename Kind>
Kind* findChild (Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Kind*> (child))
            return found;
        if (auto* found = findChild<Kind> (*child))
            return found;
    }
    return nullptr;
}

struct TempFolder
{
    File folder = uniqueTempFile ("tarnavel-file-problems");
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    File operator[] (const char* name) const { return folder.getChildFile (name); }

    File write (const char* name, const MemoryBlock& bytes) const
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }
};

File writeRedPng (const File& file)
{
    Image red (Image::RGB, 16, 16, true);
    red.clear (red.getBounds(), Colours::red);
    MemoryOutputStream png;
    PNGImageFormat().writeImageToStream (red, png);
    file.replaceWithData (png.getData(), png.getDataSize());
    return file;
}

// Points over the views of picture 1 and picture 2.
constexpr int picture1X = 13, picture1Y = 19, picture2X = 394, picture2Y = 116;
} // namespace

// Every load or save the user asked for that fails is told in a window of its own that waits for nobody: the
// action, the file's name and the reason. A failed save names no file in the program.
TEST (EditorFileProblems, FailuresAreToldWithTheFileAndTheReason)
{
    ignoreXErrorsLikeAHost(); // the notice is a window of its own
    TempFolder temp;

    MemoryBlock otherProgram (60, true);
    otherProgram.append ("not a state at all", 18);
    temp.write ("other.fxp", otherProgram);
    temp.write ("huge.fxb", MemoryBlock (16, true));
    std::filesystem::resize_file (temp["huge.fxb"].getFullPathName().toStdString(), (16u << 20) + 1);
    temp.write ("broken.png", MemoryBlock ("\x89PNG and no more", 16));
    temp.write ("noise.wav", MemoryBlock ("RIFF and no more", 16));
    temp["taken.wav"].getChildFile ("inside").create();
    const auto good = writeRedPng (temp["good.png"]);

    const auto drop = [] (const File& file, int x = 100, int y = 100)
    { return [file, x, y] (TarnavelEditor& editor) { editor.filesDropped ({ file.getFullPathName() }, x, y); }; };
    const struct
    {
        const char* what;
        std::function<void (TarnavelEditor&)> act;
        const char* notice; // null: none
        bool namesKept;
    } cases[] = {
        { "missing bank", drop (temp["missing.fxb"]), "Load bank. missing.fxb not found.", true },
        { "program of another kind", drop (temp["other.fxp"]),
          "Load program. other.fxp holds no state of this instrument.", true },
        { "bank past the limit", drop (temp["huge.fxb"]), "Load bank. huge.fxb is larger than 16 MB.", true },
        { "undecodable picture", drop (temp["broken.png"], picture1X, picture1Y),
          "Load dropped file. broken.png is not a readable image.", false },
        { "unusable wave", drop (temp["noise.wav"], picture2X, picture2Y),
          "Load dropped file. noise.wav is not a readable WAV file.", true },
        { "png into a missing folder",
          [&] (TarnavelEditor& editor) { editor.saveChosenFile (0, false, temp["gone"].getChildFile ("x.png")); },
          "Save png image.... x.png could not be written (its folder does not exist).", true },
        { "wav where a folder has the name",
          [&] (TarnavelEditor& editor) { editor.saveChosenFile (1, true, temp["taken.wav"]); },
          "Save wav audio.... taken.wav could not be written (a folder has that name).", true },
        { "a picture that loads", drop (good, picture2X, picture2Y), nullptr, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorFixture f;
        f.editor->setVisible (true); // the drop looks for the visible child under the pointer
        c.act (*f.editor);
        deliverMessages();

        auto* notice = dynamic_cast<AlertWindow*> (modalWindow());
        if (c.notice == nullptr)
        {
            EXPECT_EQ (notice, nullptr);
            continue;
        }
        ASSERT_NE (notice, nullptr);
        EXPECT_EQ (notice->getDescription(), c.notice);
        if (c.namesKept)
        {
            EXPECT_EQ (f.plugin->getProgram().image1, "rampup.png");
            EXPECT_EQ (f.plugin->getProgram().image2, "rampup.png");
        }

        notice->exitModalState (0);
        deliverMessages();
        EXPECT_EQ (modalWindow(), nullptr);
    }
}

// The choosers open where the user last chose a file, kept in the user's settings; at first, and when that folder
// is gone, in the user's Pictures folder. Driven through the framework's own chooser, which opens where no
// chooser of the system's is to be had.
TEST (EditorFileProblems, ChoosersOpenInTheFolderLastChosenElseInPictures)
{
    if (FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the system's own chooser would open";
    ignoreXErrorsLikeAHost();

    TempFolder temp;
    const ScopedEnvironment home ("HOME", temp.folder.getFullPathName());
    const ScopedEnvironment config ("XDG_CONFIG_HOME", temp["config"].getFullPathName());
    const auto pictures = temp["Pictures"], elsewhere = temp["elsewhere"];
    pictures.createDirectory();
    elsewhere.createDirectory();
    writeRedPng (elsewhere.getChildFile ("red.png"));

    EditorFixture f;
    const auto openChooser = [&f] (TextButton PicturePanel::*button) -> FileBrowserComponent*
    {
        f.editor->buttonClicked (&(f.editor->pictures[0].*button));
        auto* dialog = modalWindow();
        return dialog != nullptr ? findChild<FileBrowserComponent> (*dialog) : nullptr;
    };
    const auto close = [] (int answer)
    {
        modalWindow()->exitModalState (answer);
        deliverMessages();
    };

    auto* browser = openChooser (&PicturePanel::load);
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot().getFullPathName(), pictures.getFullPathName());
    browser->setRoot (elsewhere);
    browser->setFileName ("red.png");
    close (1);
    EXPECT_EQ (f.plugin->getPicture (0).getPixelAt (5, 5), Colours::red) << "the chosen file loads";

    browser = openChooser (&PicturePanel::savePng);
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot().getFullPathName(), elsewhere.getFullPathName());
    close (0);

    // Another editor, as in a later session, opens there too; once the folder is gone, in Pictures again.
    f.editor = std::make_unique<TarnavelEditor> (*f.plugin);
    browser = openChooser (&PicturePanel::saveWav);
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot().getFullPathName(), elsewhere.getFullPathName());
    close (0);

    elsewhere.deleteRecursively();
    browser = openChooser (&PicturePanel::load);
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot().getFullPathName(), pictures.getFullPathName());
    close (0);
}

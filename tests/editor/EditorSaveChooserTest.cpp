#include "EditorFixture.h"
#include "HostXErrors.h"

#include <gtest/gtest.h>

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

AlertWindow* openQuestion()
{
    auto& modal = *ModalComponentManager::getInstance();
    return modal.getNumModalComponents() > 0 ? dynamic_cast<AlertWindow*> (modal.getModalComponent (0)) : nullptr;
}

const char* const oldBytes = "not replaced";

struct SaveCase
{
    const char* chosen; // the name the save chooser returns
    bool asWave;
    const char* written; // the file that gets the picture
    bool existsBefore;   // whether that file holds older bytes
    bool asks;           // whether replacing it waits for an answer
};

const SaveCase saveCases[] {
    { "x", false, "x.png", false, false },
    { "x", true, "x.wav", false, false },
    { "x", false, "x.png", true, true },     // the chooser only asked about "x"
    { "x.jpg", false, "x.png", true, true }, // nor about "x.jpg"
    { "x", true, "x.wav", true, true },
    { "x.png", false, "x.png", true, false }, // the chooser asked about this very file
    { "x.WAV", true, "x.WAV", true, false },
};
} // namespace

class EditorSaveChooser : public ::testing::Test
{
protected:
    EditorFixture f;
    TemporaryFile folder;

    void SetUp() override
    {
        ignoreXErrorsLikeAHost(); // the question is a window of its own
        ASSERT_TRUE (folder.getFile().createDirectory());
    }
    void TearDown() override { folder.getFile().deleteRecursively(); }

    File fileNamed (const char* name) const { return folder.getFile().getChildFile (name); }
    bool holdsOldBytes (const File& file) const { return file.loadFileAsString() == oldBytes; }
};

TEST_F (EditorSaveChooser, AddedExtensionNeverReplacesAFileUnasked)
{
    for (const auto& c : saveCases)
    {
        SCOPED_TRACE (String (c.chosen) + (c.asWave ? " as wav" : " as png"));
        const auto written = fileNamed (c.written);
        written.deleteFile();
        if (c.existsBefore)
            written.replaceWithText (oldBytes);

        f.editor->saveChosenFile (0, c.asWave, fileNamed (c.chosen));
        deliverMessages();

        auto* question = openQuestion();
        ASSERT_EQ (question != nullptr, c.asks);
        if (c.asks)
        {
            EXPECT_TRUE (holdsOldBytes (written)) << "nothing is written before the answer";
            EXPECT_EQ (question->getName(), c.asWave ? "Save wav audio..." : "Save png image...");
            question->exitModalState (1);
            deliverMessages();
            EXPECT_EQ (openQuestion(), nullptr);
        }
        EXPECT_GT (written.getSize(), 100) << "the picture is written";
        EXPECT_FALSE (holdsOldBytes (written));
        EXPECT_TRUE (c.chosen == String (c.written) || ! fileNamed (c.chosen).exists()) << "nothing else is written";
    }
}

TEST_F (EditorSaveChooser, CancelOrAClosedEditorKeepsTheExistingFile)
{
    const auto existing = fileNamed ("x.png");
    existing.replaceWithText (oldBytes);

    f.editor->saveChosenFile (1, false, fileNamed ("x"));
    ASSERT_NE (openQuestion(), nullptr);
    openQuestion()->exitModalState (0);
    deliverMessages();
    EXPECT_EQ (openQuestion(), nullptr);
    EXPECT_TRUE (holdsOldBytes (existing));

    // The window closes while its question is open: the question goes with it and nothing is written.
    f.editor->saveChosenFile (1, false, fileNamed ("x"));
    ASSERT_NE (openQuestion(), nullptr);
    f.editor.reset();
    deliverMessages();
    EXPECT_EQ (openQuestion(), nullptr);
    EXPECT_TRUE (holdsOldBytes (existing));
}

#include "UniqueTempFile.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
// The loaders write PNG copies of waves into the user's pictures folder when the pictures folder beside the
// module cannot take them: every test program gets a data folder of its own ($XDG_DATA_HOME), never the user's.
struct OwnDataFolder
{
    const juce::File folder = uniqueTempFile ("tarnavel-test-data");
    OwnDataFolder()
    {
        folder.createDirectory();
        setenv ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~OwnDataFolder() { folder.deleteRecursively(); }
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI framework;
    const OwnDataFolder dataFolder;
    return RUN_ALL_TESTS();
}

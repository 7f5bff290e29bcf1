#include "plugin/FileLocations.h"
#include "tests/support/UniqueTempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

// A module installed by hand is often a link to the module in a folder of its own: the pictures folder is looked
// for beside the module as loaded, then beside the file the link resolves to.
TEST (PicturesFolderLinks, BesideTheModuleAsLoadedThenBesideTheFileItResolvesTo)
{
    namespace fs = std::filesystem;
    const fs::path root = uniqueTempFile ("tarnavel-links").getFullPathName().toStdString();

    struct Link
    {
        const char* from;
        const char* to; // as the link holds it: relative to the link's folder, or absolute below the case's folder
        bool absolute;
    };
    const struct
    {
        const char* what;
        std::vector<Link> links;
        std::vector<const char*> foldersWithPictures;
        const char* expected; // the folder whose TVLImages is found
    } cases[] = {
        { "a link", { { "hand/module.so", "../real/module.so", false } }, { "real" }, "real" },
        { "pictures beside the link too",
          { { "hand/module.so", "../real/module.so", false } },
          { "real", "hand" },
          "hand" },
        { "a link to a link",
          { { "hand/module.so", "middle/module.so", true }, { "middle/module.so", "real/module.so", true } },
          { "real" },
          "real" },
        { "pictures beside neither", { { "hand/module.so", "../real/module.so", false } }, {}, "hand" },
    };

    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto folder = root / std::to_string (index++);
        fs::create_directories (folder / "real");
        std::ofstream (folder / "real/module.so") << "a module";
        for (const auto& link : c.links)
        {
            fs::create_directories ((folder / link.from).parent_path());
            fs::create_symlink (link.absolute ? folder / link.to : fs::path (link.to), folder / link.from);
        }
        for (const auto* withPictures : c.foldersWithPictures)
            fs::create_directories (folder / withPictures / "TVLImages");

        const fs::path found = tarnavel::picturesFolderFor (juce::File ((folder / "hand/module.so").string()))
                                   .getFullPathName()
                                   .toStdString();
        const auto expected = folder / c.expected / "TVLImages";
        if (fs::exists (expected))
            EXPECT_TRUE (fs::exists (found) && fs::equivalent (found, expected)) << found;
        else
            EXPECT_EQ (found, expected);
    }
    fs::remove_all (root);
}

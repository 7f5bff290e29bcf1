// What the instrument asks of its host while it is built, and the editor flag a module's file name controls.

#include "ScriptedHost.h"

#include <gtest/gtest.h>

using namespace vsthost;

namespace
{
// The exact names and order expected from a host named REAPER; tests compare whole lists, so count
// and order both matter.
const std::vector<std::string> reaperFunctions { "TimeMap2_timeToBeats", "GetPlayPosition", "GetPlayPosition2",
                                                 "GetCursorPosition", "get_config_var" };

class VstHostLookup : public ::testing::Test
{
protected:
    void SetUp() override { resetScript(); }
};

// Names of the function requests the script recorded, kept in recorded order so they compare
// directly with reaperFunctions.
std::vector<std::string> requestedNames()
{
    std::vector<std::string> names;
    for (const auto& request : script().functionRequests)
        names.push_back (request.name);
    return names;
}
} // namespace

TEST_F (VstHostLookup, OnlyAHostNamedExactlyReaperIsAskedForItsFunctions)
{
    // Only the exact string asks; case, a suffix, a leading space and the empty string all ask
    // nothing.
    const struct
    {
        const char* product;
        bool asked;
    } rows[] = { { "REAPER", true },  { "reaper", false },  { "REAPER64", false },
                 { "Reaper", false }, { " REAPER", false }, { "", false } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.product);
        // Reset for each row, so only the requests made while building this row's instance are
        // compared.
        resetScript();
        script().productString = row.product;
        const Instance effect;
        ASSERT_NE (effect.get(), nullptr);

        EXPECT_EQ (requestedNames(), row.asked ? reaperFunctions : std::vector<std::string> {});
        for (const auto& request : script().functionRequests)
        {
            // Each recorded request must carry this fixed index and a null effect pointer.
            EXPECT_EQ (request.index, (Vst2::VstInt32) 0xdeadf00d);
            EXPECT_TRUE (request.effectWasNull) << request.name;
        }
    }
}

TEST_F (VstHostLookup, AnUnknownReaperFunctionDoesNotStopTheOthersBeingAsked)
{
    script().productString = "REAPER";
    // With this one name left unanswered the full list is still expected, so a failed lookup must
    // not stop the lookups after it.
    script().unansweredFunction = "GetPlayPosition2";
    const Instance effect;

    EXPECT_EQ (requestedNames(), reaperFunctions);
}

TEST_F (VstHostLookup, AModuleNamedNoGuiReportsTheEditorOnlyFromEffOpen)
{
    const struct
    {
        std::string modulePath;
        bool editorBeforeOpen;
    } rows[] = { { builtModulePath(), true },
                 { copyOfModule ("Tarnavel-noGUI.so"), false },
                 { copyOfModule ("TARNAVEL_NoGui.so"), false } };

    // Both entry points are run against every row.
    for (const auto* entryName : { "VSTPluginMain", "main" })
    {
        for (const auto& row : rows)
        {
            SCOPED_TRACE (std::string (entryName) + " " + row.modulePath);
            const Instance effect (row.modulePath, entryName);
            ASSERT_NE (effect.get(), nullptr);

            // The built module sets the editor flag at once; the copies with noGUI in their names,
            // in either case, clear it until effOpen, and every row has it after effOpen.
            EXPECT_EQ ((effect->flags & Vst2::effFlagsHasEditor) != 0, row.editorBeforeOpen);
            effect.dispatch (Vst2::effOpen);
            EXPECT_NE (effect->flags & Vst2::effFlagsHasEditor, 0);
        }
    }
}

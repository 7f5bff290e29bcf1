// tarnavel-check-host MODULE CHECK [ARGUMENT]: runs one check on a plug-in module and exits 0 when it held.
//
// identity, module (Windows: exports and version resource), no-editor-name, pictures-folder ramp|grey, can-do,
// parameters OUT, chunk OUT, render OUT, editor OUT (Windows), editor-without-display (Windows).
// OUT is a folder that receives the files the Linux and Windows builds must give alike.

#include "CheckHost.h"
#include "Checks.h"

#include <cstdio>
#include <string>

int main (int argc, char** argv)
{
    using namespace checkhost;
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: tarnavel-check-host MODULE CHECK [ARGUMENT]\n");
        return 2;
    }

    const std::string module = argv[1], check = argv[2], argument = argc > 3 ? argv[3] : ".";
    std::setvbuf (stdout, nullptr, _IONBF, 0);

    bool known = true;
    const auto passed = [&]
    {
        if (check == "identity")
            return checkIdentity (module);
        if (check == "module")
            return checkModuleFile (module);
        if (check == "no-editor-name")
            return checkNoEditorName (module);
        if (check == "pictures-folder")
            return checkPicturesFolder (module, argument);
        if (check == "can-do")
            return checkCanDo (module);
        if (check == "parameters")
            return checkParameters (module, argument);
        if (check == "chunk")
            return checkChunk (module, argument);
        if (check == "render")
            return checkRender (module, argument);
        if (check == "editor")
            return checkEditor (module, argument);
        if (check == "editor-without-display")
            return checkEditorWithoutDisplay (module);
        known = false;
        return false;
    }();

    if (! known)
    {
        std::fprintf (stderr, "unknown check %s\n", check.c_str());
        return 2;
    }
    std::printf ("%s: %s\n", check.c_str(), passed ? "passed" : "FAILED");
    return passed ? 0 : 1;
}

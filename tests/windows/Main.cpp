// tarnavel-check-host MODULE CHECK [ARGUMENT]: runs one check on a plug-in module and exits 0 when it held.
//
// identity, module (Windows: exports and version resource), no-editor-name, pictures-folder ramp|grey,
// named-picture NAME, can-do, parameters OUT, chunk OUT, render OUT, editor OUT (Windows),
// editor-without-display (Windows). OUT is a folder that receives the files the Linux and Windows builds must
// give alike.

#include "CheckHost.h"
#include "Checks.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#endif

namespace
{
// The arguments in UTF-8. Windows gives main its arguments in the ANSI code page, which cannot spell every
// folder a module may sit in: there they are asked for in UTF-16.
std::vector<std::string> argumentsOf ([[maybe_unused]] int argc, [[maybe_unused]] char** argv)
{
#ifdef _WIN32
    int count = 0;
    auto** wide = CommandLineToArgvW (GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; wide != nullptr && i < count; ++i)
    {
        const auto size = WideCharToMultiByte (CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument ((size_t) (size > 0 ? size : 1), '\0');
        WideCharToMultiByte (CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
        argument.resize (argument.size() - 1);
        arguments.push_back (argument);
    }
    LocalFree (wide);
    return arguments;
#else
    return { argv, argv + argc };
#endif
}
} // namespace

int main (int argc, char** argv)
{
    using namespace checkhost;
    const auto arguments = argumentsOf (argc, argv);
    if (arguments.size() < 3)
    {
        std::fprintf (stderr, "usage: tarnavel-check-host MODULE CHECK [ARGUMENT]\n");
        return 2;
    }

    const std::string module = arguments[1], check = arguments[2], argument = arguments.size() > 3 ? arguments[3] : ".";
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
        if (check == "named-picture")
            return checkNamedPicture (module, argument);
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

// The editor inside a host's own X11 window, through the VST2 requests: each script runs in a host process
// of its own (EditorHost.cpp), which ends by unloading the module, so that the framework's leak detector,
// its assertions and LeakSanitizer all speak before the process ends.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace
{
struct HostRun
{
    int status = -1;    // the exit code, or 128 + the signal that ended the host
    std::string output; // standard output and standard error, interleaved
};

// Spawned by hand: the framework's ChildProcess reports a host killed by a signal as exit code 0.
// configHome, when given, is the host's XDG_CONFIG_HOME, where the editor keeps the user's zoom.
HostRun runEditorHost (const std::string& steps, const std::string& configHome = {})
{
    HostRun run;
    int pipeEnds[2];

    if (pipe (pipeEnds) != 0)
        return run;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose (&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose (&actions, pipeEnds[1]);

    std::string program = TARNAVEL_VST2_EDITOR_HOST;
    std::string script = steps;
    char* arguments[] = { program.data(), script.data(), nullptr };
    std::vector<std::string> variables;
    for (auto** variable = environ; *variable != nullptr; ++variable)
        if (configHome.empty() || std::string (*variable).rfind ("XDG_CONFIG_HOME=", 0) != 0)
            variables.emplace_back (*variable);
    if (! configHome.empty())
        variables.push_back ("XDG_CONFIG_HOME=" + configHome);
    std::vector<char*> environment;
    for (auto& variable : variables)
        environment.push_back (variable.data());
    environment.push_back (nullptr);

    pid_t child = 0;
    const auto spawned = posix_spawn (&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy (&actions);
    close (pipeEnds[1]);

    if (spawned == 0)
    {
        char buffer[4096];
        for (ssize_t got; (got = read (pipeEnds[0], buffer, sizeof (buffer))) != 0;)
            if (got > 0)
                run.output.append (buffer, (size_t) got);

        int state = 0;
        while (waitpid (child, &state, 0) < 0)
        {
        }

        run.status = WIFEXITED (state) ? WEXITSTATUS (state) : 128 + WTERMSIG (state);
    }
    else
    {
        run.output = "cannot start " + program;
    }

    close (pipeEnds[0]);
    return run;
}

// Texts that mean a fault even when the host ends with exit code 0.
const char* const faultSigns[] = { "JUCE Assertion failure", "Leaked objects detected", "ERROR: AddressSanitizer",
                                   "ERROR: LeakSanitizer",   "runtime error:",          "FAILED" };

struct EditorScript
{
    const char* name;
    const char* steps;
};

class VstEditorInHostWindow : public ::testing::TestWithParam<EditorScript>
{
};

void expectCleanRun (const HostRun& run)
{
    EXPECT_EQ (run.status, 0) << run.output;
    EXPECT_NE (run.output.find ("\ndone\n"), std::string::npos) << run.output;

    for (const auto* sign : faultSigns)
        EXPECT_EQ (run.output.find (sign), std::string::npos) << sign << " in:\n" << run.output;
}
} // namespace

TEST_P (VstEditorInHostWindow, OpensDrawsClosesAndUnloadsCleanly) { expectCleanRun (runEditorHost (GetParam().steps)); }

TEST (VstEditorZoom, OpensAtTheSavedZoomAndAsksTheHostToResizeOnCtrlPlus)
{
    const auto configHome = std::filesystem::temp_directory_path()
                          / ("tarnavel-vst2-zoom-" + std::to_string (getpid()));
    std::filesystem::create_directories (configHome / "Tarnavel");
    std::ofstream (configHome / "Tarnavel" / "settings.xml") << "<TarnavelSettings editorScale=\"2\"/>";

    // 200 %: 1200 x 760 from effEditGetRect and in the host window; Ctrl and + asks for 250 %, 1500 x 950.
    expectCleanRun (runEditorHost ("create:a show2x:a zoomin:a hide:a close:a", configHome.string()));

    std::ifstream saved (configHome / "Tarnavel" / "settings.xml");
    const std::string text { std::istreambuf_iterator<char> (saved), {} };
    EXPECT_NE (text.find ("editorScale=\"2.5\""), std::string::npos) << text;
    std::filesystem::remove_all (configHome);
}

INSTANTIATE_TEST_SUITE_P (
    Scripts, VstEditorInHostWindow,
    ::testing::Values (EditorScript { "OpenedAndClosedTwice", "create:a show:a hide:a show:a hide:a close:a" },
                       EditorScript { "TwoInstancesAtOnce",
                                      "create:a create:b show:a show:b hide:a show:a hide:b hide:a close:a close:b" },
                       // Hosts may close the effect without closing its editor first.
                       EditorScript { "EffectClosedWithItsEditorOpen",
                                      "create:a create:b show:a show:b close:b close:a" },
                       // The last instance shuts the framework down; the next one starts it again.
                       EditorScript { "NewInstanceAfterTheLastOneClosed",
                                      "create:a show:a hide:a close:a create:b show:b hide:b close:b" }),
    [] (const auto& info) { return std::string (info.param.name); });

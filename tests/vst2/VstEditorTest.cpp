// The editor inside a host's own X11 window, through the VST2 requests: each script runs in a host process
// of its own (EditorHost.cpp), which ends by unloading the module, so that the framework's leak detector,
// its assertions and LeakSanitizer all speak before the process ends.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace
{
struct HostRun
{
    int status = -1;    // the exit code, or 128 + the signal that ended the host
    std::string output; // standard output and standard error, interleaved
};

// Spawned by hand: the framework's ChildProcess reports a host killed by a signal as exit code 0.
HostRun runEditorHost (const std::string& steps)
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
    pid_t child = 0;
    const auto spawned = posix_spawn (&child, program.c_str(), &actions, nullptr, arguments, environ);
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
} // namespace

TEST_P (VstEditorInHostWindow, OpensDrawsClosesAndUnloadsCleanly)
{
    const auto run = runEditorHost (GetParam().steps);

    EXPECT_EQ (run.status, 0) << run.output;
    EXPECT_NE (run.output.find ("\ndone\n"), std::string::npos) << run.output;

    for (const auto* sign : faultSigns)
        EXPECT_EQ (run.output.find (sign), std::string::npos) << sign << " in:\n" << run.output;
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

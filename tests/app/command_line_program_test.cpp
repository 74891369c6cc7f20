// The built program's commands as a script meets them: run without a window when no copy runs,
// handed to the running copy when one does (on the session bus or on the socket beside its
// lock), with their output, messages and exit codes.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "app/program_command.h"
#include "app/running_program.h"
#include "support/private_session_bus.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace {

constexpr auto kLimit = std::chrono::seconds(20);

// The program run with `arguments` in `folder`: its exit code and what it printed, standard
// error after `stderrTo` (by default together with the output).
CommandResult Brimlow(const std::string& arguments, const std::string& folder = ".",
                      const std::string& stderrTo = "&1") {
    return RunCommand("cd " + ShellQuote(folder) + " && " + ShellQuote(BRIMLOW_EXECUTABLE) + " " +
                      arguments + " 2>" + stderrTo);
}

TEST(CommandLineProgramTest, WithoutARunningCopyACommandRunsWithoutAWindowAndEnds) {
    IsolatedHome home;
    home.Environment().Unset("DBUS_SESSION_BUS_ADDRESS");
    home.Environment().Set("LC_ALL", "C");
    home.Environment().Set("LANG", "en_US.UTF-8");
    home.Folder().WriteFile("torn.xml", "<?xml version=\"1.0\"?>\r\n<profile><keyitems>");

    const CommandResult list = Brimlow("--simulate --list");
    EXPECT_EQ(list.exitCode, kExitDone);
    EXPECT_TRUE(list.output.starts_with("Keyboard: Brimlow K201\nProfiles:\n* Profile 1\n"))
        << list.output;
    EXPECT_TRUE(Brimlow("--simulate=102 --list").output.starts_with("Keyboard: Brimlow K102\n"));

    // The state stays in the database between runs.
    EXPECT_EQ(Brimlow("--simulate --apply-profile 'Profile 3'").exitCode, kExitDone);
    EXPECT_NE(Brimlow("--simulate --list").output.find("* Profile 3\n"), std::string::npos);
    const CommandResult exported =
        Brimlow("--simulate --export-profile 'Profile 3' saved.xml", home.Folder().Path());
    EXPECT_EQ(exported.exitCode, kExitDone) << exported.output;
    EXPECT_TRUE(std::filesystem::exists(home.Folder() / "saved.xml"));

    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"--simulate --apply-profile Nobody", kExitNotFound, "no profile named 'Nobody'"},
        {"--simulate --import-profile torn.xml", kExitBadFile,
         home.Folder() / "torn.xml is not a profile file"},
        {"--simulate --set-light Disco", kExitNotFound, "no light mode named 'Disco'"},
        // No simulated keyboard: the HID devices of this machine, none of them catalogued.
        {"--list", kExitNoKeyboard, "no keyboard is connected"},
    };
    for (const Case& c : cases) {
        const CommandResult run = Brimlow(c.arguments, home.Folder().Path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(run.output, "brimlow: " + c.message + "\n") << c.arguments;
    }
    // Messages go to standard error alone.
    EXPECT_EQ(Brimlow("--simulate --apply-profile Nobody", ".", "/dev/null").output, "");
    const CommandResult usage = Brimlow("--export-profile 'Profile 1'");
    EXPECT_EQ(usage.exitCode, kExitUsage);
    EXPECT_TRUE(usage.output.starts_with("brimlow: option '--export-profile' needs NAME and FILE"));
}

TEST(CommandLineProgramTest, ARunningCopyCarriesTheCommandOutAndAnswersForIt) {
    PrivateSessionBus bus;
    for (const bool onBus : {true, false}) {
        if (onBus && !bus.IsRunning()) {
            continue;
        }
        SCOPED_TRACE(onBus ? "session bus" : "socket");
        IsolatedHome home;
        home.Environment().Set("LC_ALL", "C");
        home.Environment().Set("LANG", "en_US.UTF-8");
        if (onBus) {
            home.Environment().Set("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        } else {
            home.Environment().Unset("DBUS_SESSION_BUS_ADDRESS");
        }
        RunningProgram first({BRIMLOW_EXECUTABLE, "--simulate", "--headless"});
        ASSERT_TRUE(first.WaitForLine("Brimlow started", kLimit));

        // The running copy talks to its simulated keyboard; the command names none.
        EXPECT_EQ(Brimlow("--apply-profile 'Profile 2'").exitCode, kExitDone);
        const CommandResult list = Brimlow("--list");
        EXPECT_EQ(list.exitCode, kExitDone);
        EXPECT_NE(list.output.find("* Profile 2\n"), std::string::npos) << list.output;
        // A relative file is the command's, not the running copy's.
        EXPECT_EQ(Brimlow("--export-profile 'Profile 2' here.xml", home.Folder().Path()).exitCode,
                  kExitDone);
        EXPECT_TRUE(std::filesystem::exists(home.Folder() / "here.xml"));
        const CommandResult missing = Brimlow("--set-light 99");
        EXPECT_EQ(missing.exitCode, kExitNotFound);
        EXPECT_EQ(missing.output, "brimlow: no light mode named '99'\n");

        first.Signal(SIGTERM);
        EXPECT_EQ(first.Wait(kLimit), 0);
    }
}

}  // namespace

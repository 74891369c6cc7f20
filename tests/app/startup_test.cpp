// Runs the built program as a user would, with its own home folder.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

#include "app/command_help.h"
#include "app/running_program.h"
#include "device/catalogue/catalogue_reader.h"
#include "device/catalogue/match_entry_collector.h"
#include "os/instance_activation.h"
#include "os/single_instance.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The program's exit code and everything it printed, both streams together.
CommandResult RunProgram(const std::string& executable = BRIMLOW_EXECUTABLE,
                         const std::string& arguments = "") {
    // Only the executable is quoted, so `arguments` split into words as the shell splits them.
    // "2>&1" puts error output into the same captured text.
    return RunCommand(ShellQuote(executable) + " " + arguments + " 2>&1");
}

// The limit applies twice: once to waiting for the status line and once to waiting for the exit.
constexpr auto kStartLimit = std::chrono::seconds(20);

// Starts the program headless, waits for its status line, ends it with `signal` and gives the
// line and the exit code.
std::pair<std::string, std::optional<int>> RunUntilSignal(const std::string& executable,
                                                          int signal = SIGTERM) {
    // If no line arrives in time, the line is reported as empty; the exit code is empty if the
    // program has not ended within the limit.
    RunningProgram program({executable, "--headless"});
    const std::optional<std::string> line = program.WaitForLine("", kStartLimit);
    program.Signal(signal);
    return {line.value_or(""), program.Wait(kStartLimit)};
}

TEST(StartupTest, PrintsOneStatusLinePreparesTheUserFoldersAndEndsOnASignal) {
    IsolatedHome home;
    // With LC_ALL empty, LANG decides the language; the French locale gives 1036 both in the
    // status line and in settings.ini.
    home.Environment().Set("LANG", "fr_FR.UTF-8");
    home.Environment().Set("LC_ALL", "");
    const auto [line, exitCode] = RunUntilSignal(BRIMLOW_EXECUTABLE);
    EXPECT_EQ(line, "Brimlow started: language 1036, user data in " + home.DataHome() +
                        "/Brimlow Files/");
    EXPECT_EQ(exitCode, 0) << "the exit path ends it, not the signal";
    EXPECT_TRUE(fs::is_directory(home.DataHome() + "/Brimlow Files/db"));
    EXPECT_EQ(ReadFileBytes(home.ConfigHome() + "/Brimlow/settings.ini"), "LCID=1036\n");
    // SIGINT and SIGHUP must end the program with exit code 0, as SIGTERM does.
    for (const int signal : {SIGINT, SIGHUP}) {
        EXPECT_EQ(RunUntilSignal(BRIMLOW_EXECUTABLE, signal).second, 0) << signal;
    }
}

// A program folder of its own: the built executable and toolkit beside the given catalogue.
std::string ProgramFolderWith(const TempFolder& folder, const std::optional<std::string>& config) {
    // Copies the executable and toolkit library, so the program runs with only the given catalogue
    // beside it; nullopt leaves no config.xml there. The result is the path of the copied
    // executable.
    for (const char* file : {"brimlow", "liblumoui.so"}) {
        fs::copy_file(fs::path(BRIMLOW_OUT_DIR) / file, fs::path(folder.Path()) / file);
    }
    if (config) {
        folder.WriteFile("config.xml", *config);
    }
    return folder / "brimlow";
}

TEST(StartupTest, TakesTheProgramNameFromTheCatalogue) {
    IsolatedHome home;
    struct Case {
        std::optional<std::string> config;
        std::string name;
    };
    // A malformed software element, or none at all, falls back to the name Brimlow. The data
    // folder is named "<name> Files".
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\n<config><software name=\"Keywerk\"/></config>\n", "Keywerk"},
        // Start-up searches from the top, so device.info may come after software.
        {"<config><software name=\"Keywerk\"/><device.info/></config>", "Keywerk"},
        {std::nullopt, "Brimlow"},
        {"<config><software name=\"Keywerk\"></config>", "Brimlow"},
        {"<config><other name=\"Keywerk\"/></config>", "Brimlow"},
    };
    for (const Case& c : cases) {
        TempFolder programFolder;
        // Each case gets a fresh program folder; the home, and so the data folders, are shared by
        // all cases.
        const auto [line, exitCode] = RunUntilSignal(ProgramFolderWith(programFolder, c.config));
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(line.starts_with(c.name + " started:")) << line;
        EXPECT_TRUE(fs::is_directory(home.DataHome() + "/" + c.name + " Files/db"));
    }
}

// This process holds the lock, so the started program is the second copy. Its request reaches
// `server` over the socket because `noBus` was never opened.
TEST(StartupTest, SecondCopyAsksTheFirstToShowItsWindowAndLeaves) {
    IsolatedHome home;
    SingleInstanceLock first;
    ASSERT_TRUE(first.Acquire(L"Brimlow"));
    // The first copy's side, on the socket beside the lock (the tests have no session bus).
    std::atomic<int> shown{0};
    BusConnection noBus;
    InstanceActivationServer server;
    ASSERT_TRUE(server.Start(L"Brimlow", noBus, [&] { ++shown; }));
    const CommandResult run = RunProgram();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "Brimlow is already running.\n");
    // Exactly one show request arrives, and the second copy leaves without creating its user
    // folders.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(fs::exists(home.DataHome() + "/Brimlow Files"));
}

TEST(StartupTest, HelpVersionAndBadArgumentsAnswerAtOnceAndTouchNothing) {
    IsolatedHome home;
    // They answer even while another copy runs.
    SingleInstanceLock first;
    // Holding the lock shows that these options are answered before the single-instance check.
    ASSERT_TRUE(first.Acquire(L"Brimlow"));
    DeviceCatalogue catalogue;
    MatchEntryCollector ignored;
    // The expected version is read from the catalogue in the build output that the program itself
    // uses.
    ASSERT_TRUE(LoadCatalogue(Utf8ToWide(BRIMLOW_OUT_DIR "/config.xml"), catalogue, ignored));
    struct Case {
        std::string arguments;
        int exitCode;
        std::string output;
    };
    const Case cases[] = {
        {"--help", 0, FormatHelpText()},
        {"--simulate -h", 0, FormatHelpText()},
        {"--version", 0, "Brimlow " + WideToUtf8(catalogue.facts.version) + "\n"},
        {"--simulate --bogus", 2,
         "brimlow: unrecognized option '--bogus'\nTry 'brimlow --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        const CommandResult run = RunProgram(BRIMLOW_EXECUTABLE, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(run.output, c.output) << c.arguments;
    }
    // None of the options creates the config or data folders.
    EXPECT_FALSE(fs::exists(home.ConfigHome()));
    EXPECT_FALSE(fs::exists(home.DataHome()));
}

// A version attribute prints "name version" and exits 0. A missing attribute or a missing
// catalogue exits 1 with a message naming the config.xml path.
TEST(StartupTest, VersionComesFromTheCatalogueBesideTheProgram) {
    IsolatedHome home;
    struct Case {
        std::optional<std::string> config;
        std::string version;  // empty: the program finds none and says so
    };
    const Case cases[] = {
        {"<config><device.info/><software name=\"Keywerk\" version=\"2.3.1\"/></config>",
         "Keywerk 2.3.1"},
        {"<config><device.info/><software name=\"Keywerk\"/></config>", ""},
        {std::nullopt, ""},
    };
    for (const Case& c : cases) {
        TempFolder programFolder;
        const CommandResult run =
            RunProgram(ProgramFolderWith(programFolder, c.config), "--version");
        if (c.version.empty()) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.output, "brimlow: no version in " + programFolder / "config.xml\n");
        } else {
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.output, c.version + "\n");
        }
    }
}

}  // namespace

// The program on a Wayland desktop, through XWayland: headless sway runs it with the simulated
// keyboard as an unprivileged user, input comes through the desktop's own pointer, and the
// pixels are read back from the compositor with grim.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/running_program.h"
#include "app/stand_in_tray_host.h"
#include "wayland/sway_session.h"

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class XWaylandProgramTest : public testing::Test {
protected:
    void SetUp() override {
        if (!session_.IsRunning()) {
            GTEST_SKIP() << session_.Failure();
        }
    }

    // The visible X windows of a process, oldest first.
    std::vector<std::string> WindowsOf(pid_t pid) const {
        const CommandResult found =
            session_.Run("xdotool search --onlyvisible --pid " + std::to_string(pid));
        std::vector<std::string> windows;
        std::istringstream lines(found.output);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) {
                windows.push_back(line);
            }
        }
        return windows;
    }
    Geometry GeometryOf(const std::string& window) const {
        const CommandResult shell = session_.Run("xdotool getwindowgeometry --shell " + window);
        Geometry geometry;
        std::istringstream lines(shell.output);
        for (std::string line; std::getline(lines, line);) {
            const auto value = [&](const char* name) {
                return std::stoi(line.substr(std::string(name).size() + 1));
            };
            if (line.starts_with("X=")) {
                geometry.x = value("X");
            } else if (line.starts_with("Y=")) {
                geometry.y = value("Y");
            } else if (line.starts_with("WIDTH=")) {
                geometry.width = value("WIDTH");
            } else if (line.starts_with("HEIGHT=")) {
                geometry.height = value("HEIGHT");
            }
        }
        return geometry;
    }
    // The process of the window sway has focused; 0 for none.
    pid_t FocusedPid() const {
        const std::string tree = session_.Run("swaymsg -t get_tree").output;
        for (std::size_t at = tree.find("\"focused\": true"); at != std::string::npos;
             at = tree.find("\"focused\": true", at + 1)) {
            const std::size_t pid = tree.find("\"pid\": ", at);
            const std::size_t next = tree.find("\"focused\"", at + 1);
            if (pid != std::string::npos && (next == std::string::npos || pid < next)) {
                return static_cast<pid_t>(std::stol(tree.substr(pid + 7)));
            }
        }
        return 0;
    }
    std::string ActiveWindowPid() const {
        const CommandResult pid = session_.Run("xdotool getactivewindow getwindowpid 2>/dev/null");
        return pid.output.substr(0, pid.output.find('\n'));
    }
    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y) * SwaySession::kOutputWidth + x];
    }

    SwaySession session_;
};

// Starts the program as the desktop's user with the simulated keyboard.
class StartedProgram {
public:
    explicit StartedProgram(const SwaySession& session)
        : program_(session.AsUser({BRIMLOW_EXECUTABLE, "--simulate"})) {}
    RunningProgram& operator*() { return program_; }
    RunningProgram* operator->() { return &program_; }

private:
    RunningProgram program_;
};

TEST_F(XWaylandProgramTest, ShowsItsWindowRegistersItsTrayIconAndIsRaisedByASecondStart) {
    StandInTrayHost tray(session_.BusAddress());
    ASSERT_TRUE(tray.Ready());
    StartedProgram program(session_);
    ASSERT_TRUE(program->Started());
    ASSERT_TRUE(program->WaitForLine("Brimlow started", std::chrono::seconds(20)));
    EXPECT_TRUE(tray.WaitForItem());

    // The main window at its size.
    Geometry main;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const std::string& window : WindowsOf(program->Pid())) {
                const Geometry geometry = GeometryOf(window);
                if (geometry.width == kWindowWidth) {
                    main = geometry;
                }
            }
            return main.width > 0;
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(main.height, kWindowHeight);

    // What the compositor shows: the window where it is, the background elsewhere.
    std::vector<std::uint32_t> shown;
    ASSERT_TRUE(WaitUntil(
        [&] {
            shown = session_.Screenshot();
            return !shown.empty() &&
                   At(shown, main.x + 200, main.y + 400) != SwaySession::kBackground;
        },
        std::chrono::seconds(10)));
    for (const auto& [x, y] : {std::pair{main.x + 5, main.y + 5},
                               std::pair{main.x + main.width - 5, main.y + main.height - 5}}) {
        EXPECT_NE(At(shown, x, y), SwaySession::kBackground) << x << ", " << y;
    }
    if (main.y > 0) {
        EXPECT_EQ(At(shown, 640, main.y - 1), SwaySession::kBackground);
    }
    if (main.y + main.height < SwaySession::kOutputHeight) {
        EXPECT_EQ(At(shown, 640, main.y + main.height), SwaySession::kBackground);
    }

    // A native Wayland program takes the focus; a second start hands over and raises ours.
    const pid_t ours = program->Pid();
    ASSERT_TRUE(WaitUntil([&] { return FocusedPid() == ours; }, std::chrono::seconds(10)));
    BackgroundProcess other;
    // (A terminal that waits: the user's shell may be one that refuses logins.)
    ASSERT_TRUE(other.Start(session_.AsUser({"foot", "sleep", "60"}), {}, "/dev/null"));
    ASSERT_TRUE(WaitUntil([&] { return FocusedPid() == other.Pid(); }, std::chrono::seconds(10)));
    std::string second;
    for (const std::string& word : session_.AsUser({BRIMLOW_EXECUTABLE, "--simulate"})) {
        second += ShellQuote(word) + " ";
    }
    EXPECT_EQ(RunCommand(second + ">/dev/null 2>&1").exitCode, 0);
    EXPECT_TRUE(WaitUntil([&] { return FocusedPid() == ours; }, std::chrono::seconds(10)));
}

}  // namespace

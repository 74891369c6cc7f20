// Per-program profiles on a Wayland desktop, end to end: the main window (in virtual time, with
// the simulated keyboard) follows headless sway's focus through the desktop's own source. A
// native program linked by its app id and an X11 program (XWayland) linked by its executable
// each put their profile on the keyboard as sway focuses them; any other window brings the
// default back. Every step is checked against sway's own window events.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "app/program_profiles_fixture.h"
#include "os/wayland_active_window_source.h"
#include "wayland/sway_session.h"
#include "wayland/sway_window_events.h"

namespace mainwindow {
namespace {

using namespace std::chrono_literals;

class WaylandProgramProfilesTest : public ProgramProfilesTest {
protected:
    void SetUp() override {
        ProgramProfilesTest::SetUp();
        if (!session_.IsRunning()) {
            GTEST_SKIP() << session_.Failure();
        }
        ASSERT_TRUE(events_.IsListening());
    }

    // A program started on the desktop, waited for until sway focuses its new window.
    void StartOnDesktop(BackgroundProcess& process, const std::vector<std::string>& argv,
                        const std::string& key, const std::string& value) {
        ASSERT_TRUE(process.Start(session_.AsUser(argv), {}, "/dev/null"));
        ASSERT_TRUE(events_.WaitForFocus(key, value, 10s)) << value;
    }
    // Asks sway to focus the window whose `key` is `value`; returns once sway says it did.
    void FocusOnSway(const std::string& key, const std::string& value) {
        session_.Run("swaymsg -q '[" + key + "=\"" + value + "\"] focus'");
        ASSERT_TRUE(events_.WaitForFocus(key, value, 10s)) << value;
    }
    // Lets the window and its worker run until `profile` is in force and the keyboard plays
    // `usage` on A.
    bool WaitForKeyboard(int profile, int usage) {
        return WaitUntil(
            [&] {
                Settle();
                return window->CurrentProfile() == profile && KeyboardA() == usage;
            },
            10s);
    }

    SwaySession session_;
    SwayWindowEvents events_{session_};
};

TEST_F(WaylandProgramProfilesTest, FocusingEachLinkedProgramPutsItsProfileOnTheKeyboard) {
    auto following =
        std::make_unique<WaylandActiveWindowSource>(session_.XDisplay(), session_.WaylandSocket());
    const WaylandActiveWindowSource& source = *following;
    OpenFollowing(nullptr, std::move(following));
    // The second profile for the X11 program, by its executable; the third for the native one,
    // by its app id.
    ASSERT_TRUE(LinkProfile(database, second,
                            {.exePath = L"/usr/bin/xmessage", .wmClass = L"", .serial = 0}));
    ASSERT_TRUE(
        LinkProfile(database, third, {.exePath = L"", .wmClass = L"brimlow-native", .serial = 0}));

    BackgroundProcess native;
    BackgroundProcess x11;
    BackgroundProcess other;
    ASSERT_NO_FATAL_FAILURE(StartOnDesktop(
        native, {"foot", "--app-id=brimlow-native", "sleep", "60"}, "app_id", "brimlow-native"));
    ASSERT_TRUE(WaitForKeyboard(third, 0x06));
    ASSERT_NO_FATAL_FAILURE(
        StartOnDesktop(x11, {"xmessage", "-name", "linked", "X11"}, "class", "Xmessage"));
    // xmessage does not name its process on its window, as most toolkits do: it is named here.
    const CommandResult named = session_.Run(
        "xprop -id $(xdotool search --class Xmessage | head -1) -f _NET_WM_PID 32c -set "
        "_NET_WM_PID " +
        std::to_string(x11.Pid()));
    ASSERT_EQ(named.exitCode, 0) << named.output;
    ASSERT_NO_FATAL_FAILURE(StartOnDesktop(other, {"foot", "--app-id=brimlow-other", "sleep", "60"},
                                           "app_id", "brimlow-other"));
    ASSERT_TRUE(WaitForKeyboard(first, 0));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(FocusOnSway("class", "Xmessage"));
        EXPECT_TRUE(WaitForKeyboard(second, 0x05));
        ASSERT_NO_FATAL_FAILURE(FocusOnSway("app_id", "brimlow-native"));
        EXPECT_TRUE(WaitForKeyboard(third, 0x06));
        ASSERT_NO_FATAL_FAILURE(FocusOnSway("app_id", "brimlow-other"));
        EXPECT_TRUE(WaitForKeyboard(first, 0));
    }
    EXPECT_EQ(database.GetActiveProfile(), first) << "the default stays the stored one";

    // While the focus stays nothing wakes: once the windows' last words are in, neither side of
    // the source, nor the worker, nor the keyboard hears anything.
    bool quiet = false;
    for (int tries = 0; tries < 20 && !quiet; ++tries) {
        const std::uint64_t wakeUps = source.WakeUps();
        quiet = !WaitUntil([&] { return source.WakeUps() != wakeUps; }, 300ms);
    }
    ASSERT_TRUE(quiet);
    ASSERT_TRUE(Settle());
    simulated->ClearReports();
    const std::uint64_t wakeUps = source.WakeUps();
    EXPECT_FALSE(WaitUntil(
        [&] {
            LumoUI::HeadlessBackend::Pump();
            return source.WakeUps() != wakeUps || !window->IsAsleep() ||
                   !simulated->Reports().empty();
        },
        500ms));
}

}  // namespace
}  // namespace mainwindow

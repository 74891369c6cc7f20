// The active program on a Wayland desktop (headless sway with XWayland): an X11 window is told
// with its process, executable and class, a native Wayland window by its app id, in turn as
// sway moves the focus; where no compositor answers, X11 alone is followed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "os/wayland_active_window_source.h"
#include "wayland/sway_session.h"

namespace {

using Clock = std::chrono::steady_clock;

class WaylandActiveWindowSourceTest : public testing::Test {
protected:
    void SetUp() override {
        if (!session_.IsRunning()) {
            GTEST_SKIP() << session_.Failure();
        }
        ASSERT_TRUE(source_.Start([this](const WindowIdentity& window) {
            const std::lock_guard guard(lock_);
            told_.push_back(window);
            toldAt_ = Clock::now();
            changed_.notify_all();
        }));
        EXPECT_TRUE(source_.SeesNativePrograms());
    }

    // Waits until the last identity told matches; `toldAt` gets when it was told.
    bool WaitForTold(const std::function<bool(const WindowIdentity&)>& matches,
                     Clock::time_point* toldAt = nullptr) {
        std::unique_lock guard(lock_);
        const bool told = changed_.wait_for(guard, std::chrono::seconds(10), [&] {
            return !told_.empty() && matches(told_.back());
        });
        if (told && toldAt != nullptr) {
            *toldAt = toldAt_;
        }
        return told;
    }
    std::vector<WindowIdentity> Told() {
        const std::lock_guard guard(lock_);
        return told_;
    }
    bool SwayFocuses(const std::string& key, const std::string& value) const {
        const std::string tree = session_.Run("swaymsg -t get_tree").output;
        const std::size_t focused = tree.find("\"focused\": true");
        if (focused == std::string::npos) {
            return false;
        }
        const std::size_t at = tree.find("\"" + key + "\": \"" + value + "\"", focused);
        const std::size_t next = tree.find("\"focused\"", focused + 1);
        return at != std::string::npos && (next == std::string::npos || at < next);
    }
    // Moves sway's focus; returns when it asked (before sway has done it). `done`: when the
    // swaymsg process had finished.
    Clock::time_point Focus(const std::string& criteria, Clock::time_point* done = nullptr) const {
        const Clock::time_point asked = Clock::now();
        session_.Run("swaymsg -q '" + criteria + " focus'");
        if (done != nullptr) {
            *done = Clock::now();
        }
        return asked;
    }

    SwaySession session_;
    WaylandActiveWindowSource source_{session_.XDisplay(), session_.WaylandSocket()};
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<WindowIdentity> told_;
    Clock::time_point toldAt_;
};

std::string Describe(const std::vector<WindowIdentity>& told) {
    std::string text = "told:";
    for (const WindowIdentity& window : told) {
        text +=
            " {" + std::to_string(window.pid) + ", " + window.exePath + ", " + window.wmClass + "}";
    }
    return text;
}

bool IsNative(const WindowIdentity& window) {
    return window.pid == 0 && window.exePath.empty() && window.wmClass == "brimlow-native";
}
// An X11 window of this process, named as a program names itself (class, process, machine).
class OwnX11Window {
public:
    explicit OwnX11Window(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
        if (display_ == nullptr) {
            return;
        }
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0,
                                      0xFFFFFF);
        char name[] = "brimlow-x11";
        char className[] = "BrimlowX11";
        XClassHint hint{name, className};
        XSetClassHint(display_, window_, &hint);
        const long pid = getpid();
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        XChangeProperty(display_, window_, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(host),
                        static_cast<int>(std::strlen(host)));
        XMapWindow(display_, window_);
        XFlush(display_);
    }
    ~OwnX11Window() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    OwnX11Window(const OwnX11Window&) = delete;
    OwnX11Window& operator=(const OwnX11Window&) = delete;
    bool IsOpen() const { return display_ != nullptr; }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
};

bool IsX11Window(const WindowIdentity& window) {
    return window.pid == getpid() && window.wmClass == "BrimlowX11" &&
           window.exePath == std::filesystem::read_symlink("/proc/self/exe").string();
}

TEST_F(WaylandActiveWindowSourceTest, TellsNativeAndX11ProgramsInTurn) {
    // No window yet: none is active.
    ASSERT_TRUE(WaitForTold([](const WindowIdentity& window) { return window.IsEmpty(); }));

    BackgroundProcess native;
    ASSERT_TRUE(native.Start(session_.AsUser({"foot", "--app-id=brimlow-native", "sleep", "60"}),
                             {}, "/dev/null"));
    ASSERT_TRUE(WaitForTold(IsNative));
    EXPECT_TRUE(SwayFocuses("app_id", "brimlow-native"));

    auto x11 = std::make_unique<OwnX11Window>(session_.XDisplay());
    ASSERT_TRUE(x11->IsOpen());
    ASSERT_TRUE(WaitUntil(
        [&] {
            Focus("[class=\"BrimlowX11\"]");
            return SwayFocuses("class", "BrimlowX11");
        },
        std::chrono::seconds(10)));
    ASSERT_TRUE(WaitForTold(IsX11Window)) << Describe(Told());

    // Back and forth a few times; each time the identity follows sway's focus. The delay from
    // asking sway (a swaymsg process) to the identity told bounds our own time from above.
    double worst = 0;
    double worstAskOnly = 0;
    const auto measure = [&](const std::string& criteria, bool (*matches)(const WindowIdentity&)) {
        Clock::time_point toldAt;
        Clock::time_point done;
        const Clock::time_point asked = Focus(criteria, &done);
        ASSERT_TRUE(WaitForTold(matches, &toldAt));
        worst = std::max(worst, std::chrono::duration<double, std::milli>(toldAt - asked).count());
        worstAskOnly =
            std::max(worstAskOnly, std::chrono::duration<double, std::milli>(done - asked).count());
    };
    for (int round = 0; round < 5; ++round) {
        measure("[app_id=\"brimlow-native\"]", IsNative);
        EXPECT_TRUE(SwayFocuses("app_id", "brimlow-native"));
        measure("[class=\"BrimlowX11\"]", IsX11Window);
        EXPECT_TRUE(SwayFocuses("class", "BrimlowX11"));
    }
    RecordProperty("worst_focus_to_identity_ms", std::to_string(worst));
    std::printf(
        "focus asked of sway -> identity told: worst %.2f ms (swaymsg alone up to %.2f ms)\n",
        worst, worstAskOnly);

    // Every identity told differs from the one before it; once the X11 window is known, no
    // half-known identity (its class without its process) is told while the two sides catch up.
    const std::vector<WindowIdentity> told = Told();
    for (std::size_t i = 1; i < told.size(); ++i) {
        EXPECT_FALSE(told[i] == told[i - 1]) << Describe(told);
    }
    const auto known = std::find_if(told.begin(), told.end(), IsX11Window);
    ASSERT_NE(known, told.end());
    for (auto window = known; window != told.end(); ++window) {
        EXPECT_TRUE(IsX11Window(*window) || IsNative(*window)) << Describe(told);
    }

    // The windows close: none is active.
    native.Stop();
    x11.reset();
    EXPECT_TRUE(WaitForTold([](const WindowIdentity& window) { return window.IsEmpty(); }));
    source_.Stop();
}

TEST_F(WaylandActiveWindowSourceTest, ANativeProgramNamedAsAnX11ProgramsClassIsTold) {
    // An X11 program's class is known first; then a native program whose app id is that very
    // class takes the focus. X11 names no window while it has it: it is told by its app id.
    auto x11 = std::make_unique<OwnX11Window>(session_.XDisplay());
    ASSERT_TRUE(x11->IsOpen());
    ASSERT_TRUE(WaitUntil(
        [&] {
            Focus("[class=\"BrimlowX11\"]");
            return SwayFocuses("class", "BrimlowX11");
        },
        std::chrono::seconds(10)));
    ASSERT_TRUE(WaitForTold(IsX11Window)) << Describe(Told());

    const auto namesake = [](const WindowIdentity& window) {
        return window == WindowIdentity{.pid = 0, .exePath = "", .wmClass = "BrimlowX11"};
    };
    BackgroundProcess native;
    ASSERT_TRUE(native.Start(session_.AsUser({"foot", "--app-id=BrimlowX11", "sleep", "60"}), {},
                             "/dev/null"));
    ASSERT_TRUE(WaitForTold(namesake)) << Describe(Told());
    EXPECT_TRUE(SwayFocuses("app_id", "BrimlowX11"));
    for (int round = 0; round < 3; ++round) {
        Focus("[class=\"BrimlowX11\"]");
        ASSERT_TRUE(WaitForTold(IsX11Window)) << Describe(Told());
        EXPECT_TRUE(SwayFocuses("class", "BrimlowX11"));
        Focus("[app_id=\"BrimlowX11\"]");
        ASSERT_TRUE(WaitForTold(namesake)) << Describe(Told());
        EXPECT_TRUE(SwayFocuses("app_id", "BrimlowX11"));
    }
    source_.Stop();
}

TEST(WaylandActiveWindowSourceNoDesktopTest, WithoutDesktopNothingStarts) {
    WaylandActiveWindowSource source(":9999", "/nonexistent/wayland-0");
    EXPECT_FALSE(source.Start([](const WindowIdentity&) {}));
    EXPECT_FALSE(source.SeesNativePrograms());
    EXPECT_FALSE(WaylandActiveWindowSource::CompositorTellsFocus("/nonexistent/wayland-0"));
    source.Stop();
}

}  // namespace

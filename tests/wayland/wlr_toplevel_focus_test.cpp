// The focused window on a wlroots desktop (headless sway) through its foreign-toplevel list:
// each change of focus between native Wayland windows and X11 ones is told once, with the
// window's app id (an X11 window's class), as sway itself tells it; nothing wakes the watcher
// while the focus stays.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "os/wlr_toplevel_focus.h"
#include "wayland/sway_session.h"

namespace {

class WlrToplevelFocusTest : public testing::Test {
protected:
    void SetUp() override {
        if (!session_.IsRunning()) {
            GTEST_SKIP() << session_.Failure();
        }
        ASSERT_TRUE(focus_.Start(
            [this](const std::string& appId) {
                const std::lock_guard guard(lock_);
                told_.push_back(appId);
                changed_.notify_all();
            },
            session_.WaylandSocket()));
    }

    bool WaitForTold(const std::string& appId) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, std::chrono::seconds(10),
                                 [&] { return !told_.empty() && told_.back() == appId; });
    }
    std::vector<std::string> Told() {
        const std::lock_guard guard(lock_);
        return told_;
    }
    // The app id (or X11 class) of the window sway has focused.
    std::string FocusedOnSway() const {
        const std::string tree = session_.Run("swaymsg -t get_tree").output;
        const std::size_t focused = tree.find("\"focused\": true");
        if (focused == std::string::npos) {
            return {};
        }
        for (const char* key : {"\"app_id\": \"", "\"class\": \""}) {
            const std::size_t at = tree.find(key, focused);
            const std::size_t next = tree.find("\"focused\"", focused + 1);
            if (at != std::string::npos && (next == std::string::npos || at < next)) {
                const std::size_t start = at + std::strlen(key);
                return tree.substr(start, tree.find('"', start) - start);
            }
        }
        return {};
    }
    void Focus(const std::string& criteria) const {
        session_.Run("swaymsg -q '" + criteria + " focus'");
    }

    SwaySession session_;
    WlrToplevelFocus focus_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> told_;
};

TEST_F(WlrToplevelFocusTest, FollowsTheFocusBetweenNativeAndX11Windows) {
    // No window yet: none is focused.
    ASSERT_TRUE(WaitForTold(""));
    BackgroundProcess native;
    ASSERT_TRUE(native.Start(session_.AsUser({"foot", "--app-id=brimlow-native", "sleep", "60"}),
                             {}, "/dev/null"));
    ASSERT_TRUE(WaitForTold("brimlow-native"));
    EXPECT_EQ(FocusedOnSway(), "brimlow-native");

    BackgroundProcess x11;
    ASSERT_TRUE(x11.Start(session_.AsUser({"xmessage", "X11"}), {}, "/dev/null"));
    // The X11 window gets the focus by the compositor's hand; its class is its app id.
    ASSERT_TRUE(WaitUntil(
        [&] {
            Focus("[class=\"Xmessage\"]");
            return FocusedOnSway() == "Xmessage";
        },
        std::chrono::seconds(10)));
    ASSERT_TRUE(WaitForTold("Xmessage"));

    Focus("[app_id=\"brimlow-native\"]");
    ASSERT_TRUE(WaitForTold("brimlow-native"));
    EXPECT_EQ(FocusedOnSway(), "brimlow-native");

    // Each change told once, in order.
    const std::vector<std::string> told = Told();
    ASSERT_GE(told.size(), 4u);
    EXPECT_EQ(told.front(), "");
    for (std::size_t i = 1; i < told.size(); ++i) {
        EXPECT_NE(told[i], told[i - 1]);
    }

    // While the focus stays, the watcher sleeps: once the windows' last words (titles, states)
    // are in, it wakes no more. Nothing polls.
    bool quiet = false;
    for (int tries = 0; tries < 20 && !quiet; ++tries) {
        const std::uint64_t wakeUps = focus_.WakeUps();
        quiet =
            !WaitUntil([&] { return focus_.WakeUps() != wakeUps; }, std::chrono::milliseconds(300));
    }
    EXPECT_TRUE(quiet);
    focus_.TakeFirstWake();
    const std::uint64_t wakeUps = focus_.WakeUps();
    EXPECT_FALSE(session_.Run("swaymsg -t get_version").output.empty());
    EXPECT_FALSE(
        WaitUntil([&] { return focus_.WakeUps() != wakeUps; }, std::chrono::milliseconds(500)));
    EXPECT_FALSE(focus_.TakeFirstWake().has_value());

    // The window closes: no window is focused any more. The watcher woke for it in between,
    // and says when.
    const auto closing = std::chrono::steady_clock::now();
    native.Stop();
    x11.Stop();
    EXPECT_TRUE(WaitForTold(""));
    const auto toldAt = std::chrono::steady_clock::now();
    const auto woke = focus_.TakeFirstWake();
    ASSERT_TRUE(woke.has_value());
    EXPECT_GE(*woke, closing);
    EXPECT_LE(*woke, toldAt);
}

TEST(WlrToplevelFocusNoCompositorTest, WithoutACompositorNothingStarts) {
    WlrToplevelFocus focus;
    EXPECT_FALSE(focus.Start([](const std::string&) {}, "/nonexistent/wayland-0"));
    EXPECT_FALSE(focus.IsRunning());
    focus.Stop();
}

}  // namespace

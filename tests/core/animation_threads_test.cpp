// The animation timer on real time: its ticks run on their own thread while the window thread
// moves, hides, paints, starts, stops, adds and deletes the animated controls. The thread
// sanitizer build runs it to find what the two threads share without a lock.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core_test_support.h"
#include "lumoui/core/c_gif_picture.h"

namespace coretest {
namespace {

using LumoUI::CGifPicture;

class RealTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        LumoUI::HeadlessOptions options;
        options.virtualTime = false;
        display = LumoUI::UseHeadlessBackend(options);
        ASSERT_NE(display, nullptr) << "a window of an earlier test survived";
    }
    void TearDown() override { LumoUI::HeadlessBackend::Pump(); }

    LumoUI::HeadlessBackend* display = nullptr;
};

// Counts the ticks it gets on the timer's thread.
class CountingGif : public CGifPicture {
public:
    using CGifPicture::CGifPicture;
    int OnControlTimer() override {
        ++ticks;
        return CGifPicture::OnControlTimer();
    }
    std::atomic<int> ticks{0};
};

// A container that repaints itself on every tick, as a keyboard picture playing frames does.
class AnimatedPanel : public LumoUI::MPanel {
public:
    AnimatedPanel(MObject* parent, UINT id, CRect rect) : MPanel(parent, id, rect, 1) {
        SetRunTimer(1);
    }
    int OnControlTimer() override {
        ++ticks;
        UpdateControl(1, 0);
        return 1;
    }
    std::atomic<int> ticks{0};
};

TEST_F(RealTimeTest, AnAnimationTicksWhileTheWindowThreadMovesAndPaintsIt) {
    ScopedAppFolder app;
    app.folder.WriteFile("skins/theme1/.keep", "");
    std::filesystem::copy_file(std::string(BRIMLOW_FIXTURES_DIR) + "/gfx/two_frames.gif",
                               app.SkinPath("two.gif"));
    TestDialog dlg;
    CountingGif* gif = nullptr;
    AnimatedPanel* page = nullptr;
    dlg.build = [&](TestDialog& d) {
        page = d.Add<AnimatedPanel>(1, CRect(0, 0, 300, 200));
        gif = AddChild<CountingGif>(*page, 3, CRect(10, 10, 50, 50), 1, 1);
    };
    const HWND hwnd = dlg.Open();
    ASSERT_EQ(gif->SetImage(L"two.gif", 4), 1);
    gif->AddMTimer();
    page->AddMTimer();
    ASSERT_NE(dlg.SetMTimer(1), 0u);
    ASSERT_EQ(gif->SetRunState(1, 0), 1);

    // The window thread keeps changing what the ticks read until both controls have ticked a
    // while meanwhile. The picture stops now and then, so the timer sleeps and wakes again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int round = 0;
    CountingGif* passing = nullptr;
    while ((gif->ticks < 60 || page->ticks < 60) && std::chrono::steady_clock::now() < deadline) {
        const int x = 10 + (round % 8) * 20;
        gif->SetRect(CRect(x, 10, x + 40, 50));
        page->SetRect(CRect(0, round % 2, 300, 200));
        if (round % 16 == 0) {
            gif->SetVisible(round % 32 == 0 ? 0 : 1);
        }
        if (round % 6 == 0) {
            gif->SetRunState(round % 12 == 0 ? 1 : 0, 0);
        }
        if (round % 8 == 0) {
            if (passing != nullptr) {
                page->RemoveControl(passing);
                passing = nullptr;
            } else {
                passing = AddChild<CountingGif>(*page, 4, CRect(60, 60, 80, 80), 1, 1);
                passing->SetImage(L"two.gif", 4);
                passing->AddMTimer();
                passing->SetRunState(1, 0);
            }
        }
        LumoUI::HeadlessBackend::Pump();
        ++round;
    }
    EXPECT_GE(gif->ticks, 60) << "the animation ticked while the window thread worked";
    EXPECT_GE(page->ticks, 60);

    if (passing != nullptr) {
        page->RemoveControl(passing);
    }
    gif->SetVisible(1);
    gif->SetRunState(0, 1);
    dlg.KillMTimer(dlg.GetPaintManager().GetMTimerID());
    gif->SetRect(CRect(200, 100, 240, 140));
    // The last paint may be held back for the pause between two paint passes.
    LumoUI::HeadlessFrame frame;
    const auto painted = [&] {
        LumoUI::HeadlessBackend::Pump();
        return display->GetFrame(hwnd, 0, &frame) && frame.image.Color(220, 105) == 0xFF00FF00u;
    };
    while (!painted() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_EQ(frame.image.Color(220, 105), 0xFF00FF00u) << "the chosen frame at the last place";
    EXPECT_NE(frame.image.Color(30, 15), 0xFF00FF00u) << "nothing left at an earlier place";
}

}  // namespace
}  // namespace coretest

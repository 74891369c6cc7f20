// The animation timer and its registered controls, control timers with their identifiers,
// and periodic timer objects; all on virtual time.
#include <atomic>
#include <filesystem>

#include "core_test_support.h"
#include "lumoui/core/c_gif_picture.h"
#include "lumoui/core/rk_timer.h"
#include "lumoui/win/window_backend.h"

namespace coretest {
namespace {

using LumoUI::CGifPicture;
using LumoUI::MPanel;
using LumoUI::PaintManager;
using TimersTest = CoreTest;

// Counts its ticks (animation ticks arrive on the timer's thread). Given work for a number of
// ticks, it animates until that is done, as a transition does.
class Ticker : public MControl {
public:
    // Run-timer is switched on here, so animation ticks reach every Ticker unless a test turns it
    // off, as `idle` does.
    Ticker(MObject* parent, UINT id, CRect rect) : MControl(parent, id, rect, 1, 1, 1) {
        SetRunTimer(1);
    }
    void DrawControl(HDC&, CRect) override {}
    // Counts every tick; on the tick that ends a transition it drops its own animation work.
    int OnControlTimer() override {
        ++ticks;
        // The workLeft > 0 check leaves controls with no transition alone, so work set from
        // outside (as for `shown`) is never cleared here.
        if (workLeft > 0 && --workLeft == 0) {
            SetAnimationWork(0);
        }
        return 0;
    }
    // With Transition(3) the third tick brings workLeft to 0 and clears the work in that same
    // tick.
    void Transition(int forTicks) {
        workLeft = forTicks;
        SetAnimationWork(1);
    }
    // Atomic because ticks are counted on the timer's thread while the test reads them on its own.
    std::atomic<int> ticks{0};
    std::atomic<int> workLeft{0};
};

// At a period of 10, 100 ms gives 10 ticks. The page is added with 0 and stays hidden, so `nested`
// gets nothing until SetVisible(1); then 30 ms gives 3.
TEST_F(TimersTest, AnimationTicksReachRegisteredControlsThatAreShownWithAllTheirParents) {
    TestDialog dlg;
    Ticker* shown = nullptr;
    Ticker* idle = nullptr;
    Ticker* nested = nullptr;
    MPanel* page = nullptr;
    dlg.build = [&](TestDialog& d) {
        shown = d.Add<Ticker>(1, CRect(0, 0, 10, 10));
        idle = d.Add<Ticker>(2, CRect(0, 0, 10, 10));
        idle->SetRunTimer(0);
        page = d.Add<MPanel>(3, CRect(0, 0, 100, 100), 0);
        nested = AddChild<Ticker>(*page, 4, CRect(0, 0, 10, 10));
    };
    dlg.Open();
    for (Ticker* t : {shown, idle, nested}) {
        t->AddMTimer();
    }
    // One control with work keeps the timer going; every registered control gets its ticks.
    shown->SetAnimationWork(1);
    // The returned identifier maps back to the window's paint manager through GetTalTimer until
    // KillMTimer.
    const UINT id = dlg.SetMTimer(10);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(LumoUI::RKTimer::GetTalTimer(id), &dlg.GetPaintManager());
    display->AdvanceTime(100);
    EXPECT_EQ(shown->ticks, 10);
    EXPECT_EQ(idle->ticks, 0) << "run-timer flag off";
    EXPECT_EQ(nested->ticks, 0) << "its page is hidden, though it is visible itself";
    page->SetVisible(1);
    display->AdvanceTime(30);
    EXPECT_EQ(nested->ticks, 3);

    // Removing a control gives 1, and removing it again gives 0.
    EXPECT_EQ(dlg.GetPaintManager().DeleteTalTimer(shown), 1);
    EXPECT_EQ(dlg.GetPaintManager().DeleteTalTimer(shown), 0);
    page->RemoveControl(nested);  // deleted while registered: no tick may reach it
    display->AdvanceTime(30);
    // Ticks for `shown`: 10, then 3 more in the next 30 ms, then none after it was removed.
    EXPECT_EQ(shown->ticks, 13) << "no ticks after it was taken out";
    EXPECT_EQ(dlg.KillMTimer(id), 1);
    EXPECT_EQ(LumoUI::RKTimer::GetTalTimer(id), nullptr);
}

TEST_F(TimersTest, TheAnimationTimerSleepsWhileNoControlHasAnimationWork) {
    ScopedAppFolder app;
    app.folder.WriteFile("skins/theme1/.keep", "");
    // The .keep file creates skins/theme1 first, since std::filesystem::copy_file does not create
    // folders.
    std::filesystem::copy_file(std::string(BRIMLOW_FIXTURES_DIR) + "/gfx/two_frames.gif",
                               app.SkinPath("two.gif"));
    TestDialog dlg;
    Ticker* waiting = nullptr;
    dlg.build = [&](TestDialog& d) { waiting = d.Add<Ticker>(1, CRect(0, 0, 10, 10)); };
    dlg.Open();
    auto* gif = static_cast<CGifPicture*>(
        dlg.CreateControl(L"CGifPicture", 2, CRect(10, 10, 50, 50), L"", 1, 1));
    ASSERT_EQ(gif->SetImage(L"two.gif", 4), 1);
    gif->AddMTimer();
    waiting->AddMTimer();
    const UINT id = dlg.SetMTimer(10);
    ASSERT_NE(id, 0u);
    // The timer counts as running even while it has no deadline.
    EXPECT_EQ(dlg.GetPaintManager().GetTimerIsRun(id), 1);
    const auto kNever = LumoUI::VirtualClock::kNever;
    EXPECT_EQ(display->NextWakeUp(), kNever) << "registered controls without work: no deadline";
    display->AdvanceTime(60 * 1000);
    EXPECT_EQ(waiting->ticks, 0) << "no tick in a minute";
    EXPECT_EQ(gif->GetActiveFrame(), 0);

    ASSERT_EQ(gif->SetRunState(1, 0), 1);
    // Starting the GIF gives the timer work, so it wakes one period (10 ms) from now.
    EXPECT_EQ(display->NextWakeUp(), LumoUI::GetWindowClock().NowMs() + 10);
    display->AdvanceTime(50);
    EXPECT_EQ(gif->GetActiveFrame(), 1) << "its frames at the period";
    EXPECT_EQ(waiting->ticks, 5) << "while something animates, every registered control ticks";
    display->AdvanceTime(50);
    EXPECT_EQ(gif->GetActiveFrame(), 0);
    gif->SetRunState(0, 0);
    EXPECT_EQ(display->NextWakeUp(), kNever) << "the last animation ended";
    display->AdvanceTime(60 * 1000);
    // 5 ticks while the GIF played and 5 more while it stopped, none in the following minute.
    EXPECT_EQ(waiting->ticks, 10);

    waiting->Transition(3);
    display->AdvanceTime(100);
    // 10 + 3: the transition's three ticks, after which the timer sleeps again.
    EXPECT_EQ(waiting->ticks, 13) << "a transition that ends in its own tick";
    EXPECT_EQ(display->NextWakeUp(), kNever);

    gif->SetRunState(1, 0);
    dlg.GetPaintManager().RemoveControl(gif);
    // Removing a playing control must also take away its animation work, or the timer would keep
    // waking.
    EXPECT_FALSE(dlg.GetPaintManager().HasAnimationWork()) << "deleted while playing";
    EXPECT_EQ(display->NextWakeUp(), kNever);
}

// Timer keys are per control, and identifiers are numbered per window from 17. A second SetTimer
// on a running key returns 0. Periods of 30 and 10 over 90 ms give 3 and 9 ticks.
TEST_F(TimersTest, ControlTimersGetIdentifiersFromSeventeenAndRestartWithTheirOwn) {
    TestDialog dlg;
    Ticker* first = nullptr;
    Ticker* second = nullptr;
    dlg.build = [&](TestDialog& d) {
        first = d.Add<Ticker>(1, CRect(0, 0, 10, 10));
        second = d.Add<Ticker>(2, CRect(0, 0, 10, 10));
    };
    dlg.Open();
    PaintManager& pm = dlg.GetPaintManager();
    EXPECT_EQ(pm.SetTimer(first, 100, 30), 1);
    EXPECT_EQ(pm.GetTimerID(first, 100), 17u) << "the first control timer of a window";
    EXPECT_EQ(pm.SetTimer(first, 100, 30), 0) << "already running";
    EXPECT_EQ(pm.SetTimer(second, 100, 10), 1);
    EXPECT_EQ(pm.GetTimerID(second, 100), 18u);
    display->AdvanceTime(90);
    EXPECT_EQ(first->ticks, 3);
    EXPECT_EQ(second->ticks, 9);

    EXPECT_EQ(pm.KillTimer(first, 100), 1);
    EXPECT_EQ(pm.KillTimer(first, 100), 0);
    display->AdvanceTime(60);
    EXPECT_EQ(first->ticks, 3) << "killed";
    // After KillTimer the control keeps its identifier for that key, so restarting gives 17 again.
    EXPECT_EQ(pm.SetTimer(first, 100, 30), 1);
    EXPECT_EQ(pm.GetTimerID(first, 100), 17u) << "restarted with its identifier";
    display->AdvanceTime(30);
    EXPECT_EQ(first->ticks, 4);

    // KillTimer with no key forgets all of that control's timers, so their identifiers are gone.
    pm.KillTimer(second);
    EXPECT_EQ(pm.GetTimerID(second, 100), 0u) << "forgotten";
    dlg.GetPaintManager().RemoveControl(first);
    display->AdvanceTime(60);  // a deleted control's timers are gone with it
    EXPECT_EQ(pm.SetTimer(second, 100, 10), 1);
    // The next new identifier is 19: neither 17, left by the deleted control, nor 18, forgotten
    // above, is given out again.
    EXPECT_EQ(pm.GetTimerID(second, 100), 19u);
}

// Keys 0 to 99 are numbered from 17 upwards but skip 66, 88 and 99. Key 48 gets 17 + 48 = 65, and
// key 49 passes over 66 to 67.
TEST_F(TimersTest, ControlTimerIdentifiersPassOverTheWindowsOwn) {
    TestDialog dlg;
    Ticker* ticker = nullptr;
    dlg.build = [&](TestDialog& d) { ticker = d.Add<Ticker>(1, CRect(0, 0, 10, 10)); };
    dlg.Open();
    PaintManager& pm = dlg.GetPaintManager();
    for (UINT key = 0; key < 100; ++key) {
        ASSERT_EQ(pm.SetTimer(ticker, key, 1000), 1);
        const UINT id = pm.GetTimerID(ticker, key);
        EXPECT_TRUE(id != 66 && id != 88 && id != 99) << key;
    }
    EXPECT_EQ(pm.GetTimerID(ticker, 48), 65u);
    EXPECT_EQ(pm.GetTimerID(ticker, 49), 67u);
}

// The destructor stops the timers before the counters that the timer's thread writes into are
// destroyed.
class NamedTimers : public LumoUI::RKTimer {
public:
    ~NamedTimers() override { KillTimer(); }
    void OnMTimer(UINT) override { ++ticks; }
    // Only ticks of the timer named "app" are counted here, while the other overload counts every
    // tick.
    void OnMTimer(UINT, const CString& name) override {
        if (name == L"app") {
            ++named;
        }
    }
    std::atomic<int> ticks{0};
    std::atomic<int> named{0};
};

TEST_F(TimersTest, PeriodicTimersTickOnTheirThreadUntilKilled) {
    NamedTimers timers;
    const UINT plain = timers.SetTimer(10, L"plain", 0);
    const UINT app = timers.SetTimer(20, L"app", 1);
    EXPECT_NE(plain, app);
    // A period of 0 cannot start and gives identifier 0.
    EXPECT_EQ(timers.SetTimer(0, L"none", 0), 0u) << "a timer that cannot start";
    EXPECT_EQ(LumoUI::RKTimer::GetTalTimer(app), &timers);
    EXPECT_EQ(timers.GetTimerName(app), L"app");
    EXPECT_EQ(timers.IsAppTimer(app), 1);
    EXPECT_EQ(timers.IsAppTimer(plain), 0);
    EXPECT_EQ(timers.GetTimerIsRun(L"plain"), 1);
    display->AdvanceTime(100);
    // Over 100 ms the 10 ms timer ticks 10 times and the 20 ms one 5 times. Both reach the plain
    // overload, and only the app timer reaches the named one.
    EXPECT_EQ(timers.ticks, 10 + 5);
    EXPECT_EQ(timers.named, 5);
    EXPECT_EQ(timers.KillTimer(L"plain"), 1);
    EXPECT_EQ(timers.GetTimerIsRun(plain), 0);
    display->AdvanceTime(100);
    // With "plain" killed, only the app timer's 5 ticks are added.
    EXPECT_EQ(timers.ticks, 15 + 5);
    EXPECT_EQ(timers.KillTimer(app), 1);
    EXPECT_EQ(timers.KillTimer(app), 0);
    EXPECT_EQ(LumoUI::RKTimer::GetTalTimer(app), nullptr);
}

}  // namespace
}  // namespace coretest

// Dialogs on the headless display: creation and layout, the close path and modal results,
// messages consumed by controls, placement and size limits.
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "core_test_support.h"
#include "lumoui/core/c_area.h"
#include "lumoui/core/manager.h"

namespace coretest {
namespace {

using DialogTest = CoreTest;

// Colour channels within 1 of each other (the background is drawn with alpha 254).
bool SameColor(ARGB a, ARGB b) {
    return NearColor(a, b, false);
}

// Runs the build callback once and returns the same window on a second Create. It strips the
// caption and thick frame, adds WS_CLIPCHILDREN and sends the first size after the controls exist.
TEST_F(DialogTest, CreationBuildsTheTreeThenLaysItOut) {
    TestDialog dlg;
    dlg.build = [](TestDialog& d) { d.Add(7, CRect(10, 10, 50, 50)); };
    const HWND hwnd = dlg.Open(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(dlg.Create(nullptr, L"again", WS_POPUP, 0, CRect()), hwnd) << "one window";
    EXPECT_EQ(dlg.built, 1);
    ASSERT_FALSE(dlg.sized.empty());
    EXPECT_EQ(dlg.sized.front(), CRect(0, 0, 300, 200)) << "after InitUI, with the controls";
    EXPECT_NE(dlg.GetControl(7), nullptr);
    EXPECT_EQ(dlg.GetStyle() & (WS_CAPTION | WS_THICKFRAME), 0u) << "frameless";
    EXPECT_NE(dlg.GetStyle() & WS_CLIPCHILDREN, 0u);
    CString title;
    dlg.GetWindowTextW(title);
    EXPECT_EQ(title, L"Test dialog");

    dlg.sized.clear();
    // Moving and resizing to 320 x 240 records exactly one size, which equals the new client
    // rectangle.
    dlg.MoveWindow(100, 100, 320, 240);
    Pump();
    ASSERT_EQ(dlg.sized.size(), 1u);
    EXPECT_EQ(dlg.sized[0], CRect(0, 0, 320, 240));
    EXPECT_EQ(dlg.GetClientRectangle(), CRect(0, 0, 320, 240));

    // Destroying the window drops its controls and its handle. Afterwards the text length is -1
    // and ShowModal returns 0xFFFFFFFF.
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
    EXPECT_EQ(dlg.GetControl(7), nullptr) << "the controls go with the window";
    EXPECT_EQ(dlg.GetWindowTextLengthW(), -1);
    EXPECT_EQ(dlg.ShowModal(SW_SHOW), 0xFFFFFFFFu) << "no window";
}

TEST_F(DialogTest, ShowModalReturnsTheCodeOfTheCloseCall) {
    struct Case {
        void (LumoUI::MDialog::*close)();
        UINT result;
    };
    // Each close method maps to one result. DoClose ends with IDCANCEL, the same as DoCancel.
    const Case cases[] = {{&LumoUI::MDialog::DoOK, IDOK},
                          {&LumoUI::MDialog::DoCancel, IDCANCEL},
                          {&LumoUI::MDialog::DoClose, IDCANCEL},
                          {&LumoUI::MDialog::DoYes, IDYES},
                          {&LumoUI::MDialog::DoNo, IDNO}};
    TestDialog owner;
    owner.Open();
    for (const Case& c : cases) {
        TestDialog dlg;
        const HWND hwnd = dlg.Open(WS_POPUP, owner.GetSafeHwnd());
        bool ownerEnabledMeanwhile = true;
        // Runs inside the modal loop, before the close request.
        PostMessageW(hwnd, WM_USERCLOSEWINDOW + 1, 0, 0);
        (dlg.*c.close)();
        // Records whether the owner window is enabled when the posted message arrives. That
        // message is queued before the close call, so the modal loop dispatches it while the
        // dialog runs.
        struct OwnerState : LumoUI::MControl {
            OwnerState(MObject* parent, bool* seen, HWND owner)
                : MControl(parent, 99, CRect(), 1, 1, 1), seen_(seen), owner_(owner) {}
            void DrawControl(HDC&, CRect) override {}
            LRESULT OnWindowMessage(UINT msg, WPARAM, LPARAM) override {
                if (msg == WM_USERCLOSEWINDOW + 1) {
                    *seen_ = IsWindowEnabled(owner_) != 0;
                }
                return 0;
            }
            bool* seen_;
            HWND owner_;
        };
        dlg.GetPaintManager().AddControl(
            std::make_unique<OwnerState>(&dlg, &ownerEnabledMeanwhile, owner.GetSafeHwnd()));

        // The loop returns the close code, destroys the window, runs the close handler once and
        // enables the owner again.
        EXPECT_EQ(dlg.ShowModal(SW_SHOW), c.result);
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(dlg.closes, 1);
        EXPECT_FALSE(ownerEnabledMeanwhile) << "the owner is disabled while the dialog runs";
        EXPECT_TRUE(owner.IsWindowEnabled());
    }
}

TEST_F(DialogTest, AQuitDuringTheModalLoopEndsItAndIsPostedAgain) {
    TestDialog dlg;
    const HWND hwnd = dlg.Open(WS_POPUP);
    // The quit is queued before the loop starts. The loop returns 0 without closing the dialog,
    // and WM_QUIT with code 5 is queued again for the next loop.
    PostQuitMessage(5);
    EXPECT_EQ(dlg.ShowModal(SW_SHOW), 0u);
    EXPECT_TRUE(IsWindow(hwnd)) << "the quit does not close the dialog";
    MSG msg;
    bool quit = false;
    while (!quit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        quit = msg.message == WM_QUIT;
    }
    ASSERT_TRUE(quit);
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(DialogTest, AModalDialogDestroyedByACallFromAnotherThreadEndsItsLoop) {
    // A dialog that deletes itself once its window is gone, destroyed by a message another
    // thread sends while the modal loop waits.
    struct SelfDeleting : TestDialog {
        // Sets the shared flag in its destructor, so the test can see that PostNcDestroy deleted
        // the object when the window went.
        explicit SelfDeleting(std::atomic<bool>* gone) : gone_(gone) {}
        ~SelfDeleting() override { *gone_ = true; }
        LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override {
            if (msg == WM_APP) {
                DestroyWindow();
                return 1;
            }
            return TestDialog::OnWindowMessage(msg, wparam, lparam);
        }
        void PostNcDestroy() override { delete this; }
        std::atomic<bool>* gone_;
    };
    std::atomic<bool> gone{false};
    std::atomic<bool> returned{false};
    auto* dlg = new SelfDeleting(&gone);
    const HWND hwnd = dlg->Open(WS_POPUP);
    ASSERT_NE(hwnd, nullptr);
    const DWORD loopThread = GetCurrentThreadId();
    std::mutex lock;
    std::condition_variable done;
    bool wokeByItself = true;
    // Per Win32, the cross-thread SendMessage runs on the loop thread while it waits for messages.
    // There WM_APP destroys the window and frees the dialog.
    std::thread other([&] {
        EXPECT_EQ(SendMessageW(hwnd, WM_APP, 0, 0), 1);
        std::unique_lock guard(lock);
        // If the loop has not returned within 10 seconds, a WM_NULL is posted to wake it and the
        // failure is recorded.
        if (!done.wait_for(guard, std::chrono::seconds(10), [&] { return returned.load(); })) {
            wokeByItself = false;  // free the loop so the test ends
            PostThreadMessageW(loopThread, WM_NULL, 0, 0);
        }
    });
    // The window is destroyed without a close call, so the loop ends with 0.
    EXPECT_EQ(dlg->ShowModal(SW_SHOW), 0u) << "closed without a close code";
    {
        std::lock_guard guard(lock);
        returned = true;
    }
    done.notify_all();
    other.join();
    EXPECT_TRUE(wokeByItself) << "the loop saw the window go without further messages";
    EXPECT_TRUE(gone);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(DialogTest, AMessageAControlConsumesNeverReachesTheDefaultProcedure) {
    for (const bool consumed : {true, false}) {
        TestDialog dlg;
        Probe* probe = nullptr;
        dlg.build = [&](TestDialog& d) { probe = d.Add(1, CRect(0, 0, 10, 10)); };
        const HWND hwnd = dlg.Open();
        // The probe takes WM_CLOSE only in the first round. Then the default procedure never sees
        // it and the window survives. In the second round the default procedure destroys the
        // window.
        probe->consumes = consumed ? WM_CLOSE : 0;
        EXPECT_EQ(SendMessageW(hwnd, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(dlg.closes, 1) << "the dialog's own handler runs first either way";
        EXPECT_EQ(IsWindow(hwnd) != 0, consumed) << "the default procedure destroys it";
    }
}

TEST_F(DialogTest, ASuperclassedWindowKeepsTheBehaviourOfItsSystemClass) {
    WNDCLASSEXW base;
    // The system class answers WM_APP + 1 with 9 and passes every other message to DefWindowProcW.
    base.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) -> LRESULT {
        return msg == WM_APP + 1 ? 9 : DefWindowProcW(hwnd, msg, wparam, lparam);
    };
    base.lpszClassName = L"LumoTestBase";
    RegisterClassExW(&base);
    struct Superclassed : LumoUI::MWindow {
        const wchar_t* super = L"LumoTestBase";
        const wchar_t* GetWindowClassName() const override { return L"LumoTestEdit"; }
        const wchar_t* GetSuperClassName() const override { return super; }
        // Handles WM_APP itself with 7. MWindow passes any other message on to the superclassed
        // procedure, which is where 9 comes from.
        LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override {
            return msg == WM_APP ? 7 : MWindow::OnWindowMessage(msg, wparam, lparam);
        }
    };
    Superclassed window;
    const HWND hwnd = window.Create(nullptr, L"", WS_POPUP, 0, CRect(0, 0, 50, 20));
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(window.SendMessageW(WM_APP), 7);
    EXPECT_EQ(window.SendMessageW(WM_APP + 1), 9) << "passed on to the system class";
    // The object is found through the window property "Control", and GWLP_USERDATA stays 0 for the
    // base class.
    EXPECT_EQ(GetPropW(hwnd, L"Control"), &window);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 0) << "the user data stays the class's";
    window.DestroyWindow();
    EXPECT_EQ(window.GetSafeHwnd(), nullptr);

    Superclassed orphan;
    orphan.super = L"NoSuchSystemClass";
    // Superclassing a class that is not registered makes Create fail with nullptr.
    EXPECT_EQ(orphan.Create(nullptr, L"", WS_POPUP, 0, CRect(0, 0, 50, 20)), nullptr);
}

TEST_F(DialogTest, TheMessageLoopDropsAltF4AndEndsWithTheQuitCode) {
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    // Alt and F4 are held while the loop runs. The loop ends with the quit code 3 and leaves the
    // window open.
    display->KeyDown(VK_MENU);
    display->KeyDown(VK_F4);
    PostQuitMessage(3);
    EXPECT_EQ(LumoUI::Manager::MessageLoop(), 3);
    EXPECT_TRUE(IsWindow(hwnd)) << "Alt+F4 closes no toolkit window through the loop";
    MSG msg;
    // PreTranslateMessage reports 1 while Alt+F4 is held and 0 once both keys are up.
    EXPECT_EQ(LumoUI::Manager::PreTranslateMessage(&msg), 1);
    display->KeyUp(VK_F4);
    display->KeyUp(VK_MENU);
    EXPECT_EQ(LumoUI::Manager::PreTranslateMessage(&msg), 0);

    display->KeyDown(VK_MENU);
    display->PressKey(VK_F4);
    display->KeyUp(VK_MENU);
    Pump();
    EXPECT_FALSE(IsWindow(hwnd)) << "dispatched without the loop, Alt+F4 closes it";
}

TEST_F(DialogTest, CenteredOverTheOwnerOrTheWorkAreaAndKeptInside) {
    const CRect work = display->WorkArea();
    struct Case {
        CRect owner;  // empty: no owner
        CPoint topLeft;
    };
    // The dialog is 300 x 200. With no owner it is centred on the work area. Over
    // (400,300,800,700) its centre (600,500) gives (450,400). Over the top-right corner the centre
    // would put it at (right-200, -50), and keeping it inside moves it to (right-300, 0).
    const Case cases[] = {
        {CRect(), CPoint(work.CenterPoint().x - 150, work.CenterPoint().y - 100)},
        {CRect(400, 300, 800, 700), CPoint(450, 400)},
        {CRect(work.right - 100, 0, work.right, 100), CPoint(work.right - 300, 0)},
    };
    for (const Case& c : cases) {
        TestDialog owner;
        HWND ownerHwnd = nullptr;
        if (!c.owner.IsRectEmpty()) {
            ownerHwnd = owner.Create(nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, c.owner);
        }
        TestDialog dlg;
        dlg.Open(WS_POPUP | WS_VISIBLE, ownerHwnd);
        dlg.CenterWindow();
        Pump();
        RECT r;
        dlg.GetWindowRect(&r);
        EXPECT_EQ(r.TopLeft(), c.topLeft) << c.owner.left;
        EXPECT_EQ(CRect(r).Size(), CSize(300, 200));
    }
}

TEST_F(DialogTest, SizeStaysWithinTheLimits) {
    TestDialog dlg;
    dlg.Open();
    LumoUI::PaintManager& pm = dlg.GetPaintManager();
    // Sets a minimum of 200 x 150 and a maximum width of 400. A maximum height of 0 sets no limit.
    pm.SetWindowMixSize(200, 150);
    pm.SetWindowMaxSize(400, 0);
    // A 100 x 100 request grows to the minimum. A 900 x 900 request is cut to a width of 400 and
    // keeps its height.
    dlg.SetWindowPos(nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    RECT r;
    dlg.GetWindowRect(&r);
    EXPECT_EQ(CRect(r).Size(), CSize(200, 150));
    dlg.SetWindowPos(nullptr, 0, 0, 900, 900, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    dlg.GetWindowRect(&r);
    EXPECT_EQ(CRect(r).Size(), CSize(400, 900)) << "0: no limit";

    // The reply is 1. The handler writes both minima and the maximum width, and leaves the preset
    // 5000 height because the height limit is 0.
    MINMAXINFO info;
    info.ptMaxTrackSize = CPoint(5000, 5000);
    EXPECT_EQ(dlg.SendMessageW(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(info.ptMinTrackSize, CPoint(200, 150));
    EXPECT_EQ(info.ptMaxTrackSize, CPoint(400, 5000));
    EXPECT_EQ(info.ptMaxSize.x, 400);
}

TEST_F(DialogTest, AreasAndTheBackgroundReachTheScreen) {
    for (const bool layered : {false, true}) {
        TestDialog dlg;
        dlg.build = [](TestDialog& d) {
            auto* area = static_cast<LumoUI::CArea*>(
                d.CreateArea(L"CArea", 3, CRect(10, 10, 60, 60), L"", 1, 0));
            ASSERT_NE(area, nullptr);
            EXPECT_TRUE(area->IsEnabled()) << "an area is always enabled";
            area->SetTransparent(0, 0, RGB(255, 0, 0));
            area->SetFrame(1, LumoUI::Color(0xFF00FF00));
        };
        // Creating an unregistered control class gives nullptr. The layered choice is made before
        // Open and decides WS_EX_LAYERED and per-pixel alpha.
        EXPECT_EQ(dlg.CreateControl(L"NoSuchControl", 4, CRect(), L"", 1, 1), nullptr);
        dlg.SetLayeredWindow(layered);
        const HWND hwnd = dlg.Open();
        Pump();
        LumoUI::HeadlessFrame frame;
        ASSERT_TRUE(display->GetFrame(hwnd, 0, &frame));
        EXPECT_EQ(frame.perPixelAlpha, layered);
        EXPECT_EQ((dlg.GetExStyle() & WS_EX_LAYERED) != 0, layered);
        const LumoUI::HeadlessImage& image = frame.image;
        // Samples the dialog frame at (0,0) and the background at (5,5). The area's 1-pixel green
        // frame is at (10,10) and its red fill at (30,30), in both window kinds.
        EXPECT_TRUE(SameColor(image.Color(0, 0), 0x10A8FD)) << "frame colour";
        EXPECT_TRUE(SameColor(image.Color(5, 5), 0x090D13)) << "background colour";
        EXPECT_EQ(image.Color(10, 10), 0xFF00FF00u) << "the area's frame";
        EXPECT_EQ(image.Color(30, 30), 0xFFFF0000u) << "its fill";
    }
}

}  // namespace
}  // namespace coretest

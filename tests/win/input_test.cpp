/*
 * Drives simulated pointer and keyboard events through the headless display and checks which
 * window gets which messages, with what parameters. Each test creates TestWindow objects and feeds
 * input with display calls such as Click, MoveMouse or KeyDown. It then calls Pump so that queued
 * messages are dispatched before the recorded messages are read through Of, Count and Messages.
 * Advance moves virtual time, which hover and double-click timing depend on. Handlers given to
 * TestWindow act like application code (capture, mouse tracking, caption drags, cursor shapes) and
 * mostly return Unhandled so default processing still runs.
 */
#include "window_test_support.h"

namespace wintest {
namespace {

using InputTest = WindowSystemTest;
using LumoUI::MouseButton;

// An empty result tells TestWindow::Proc to fall through to DefWindowProcW after the message has
// been recorded.
std::optional<LRESULT> Unhandled() {
    return std::nullopt;
}

TEST_F(InputTest, DisabledWindowGetsNoInputAndPassesNoneToItsChildren) {
    TestWindow w({.rect = {100, 100, 300, 300}});
    TestWindow child({.rect = {10, 10, 60, 60}, .style = WS_CHILD | WS_VISIBLE, .parent = w});
    Pump();
    // Drops the creation and first-paint messages, so CountInput below sees only what arrives
    // while the window is disabled.
    w.Clear();
    // EnableWindow returns nonzero only when the window was already disabled, so FALSE here
    // confirms it started enabled; the second call below returns TRUE for the same reason.
    EXPECT_FALSE(EnableWindow(w, FALSE));
    display->Click(CPoint(200, 200));
    // The child covers screen 110..160 (parent origin 100 plus child offset 10..60), so 120,120
    // lands on it.
    display->Click(CPoint(120, 120));  // over the child
    display->Wheel(CPoint(200, 200), -120);
    display->PressKey('A');
    Pump();
    EXPECT_EQ(w.CountInput(), 0);
    EXPECT_EQ(child.CountInput(), 0);
    // at(0) fails loudly if WM_ENABLE was never sent; its wParam FALSE marks the disabling.
    EXPECT_EQ(w.Of(WM_ENABLE).at(0).wParam, static_cast<WPARAM>(FALSE));

    EXPECT_TRUE(EnableWindow(w, TRUE));
    display->Click(CPoint(200, 200));
    Pump();
    EXPECT_EQ(w.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(w.Count(WM_LBUTTONUP), 1);
}

TEST_F(InputTest, DisabledChildLeavesThePointerToItsParent) {
    TestWindow w({.rect = {100, 100, 300, 300}});
    TestWindow child({.rect = {10, 10, 60, 60}, .style = WS_CHILD | WS_VISIBLE, .parent = w});
    EnableWindow(child, FALSE);
    Pump();
    // Screen 120,130 is inside the disabled child; minus the parent origin 100,100 it is 20,30 in
    // the parent's client area, which is what the parent must report.
    display->Click(CPoint(120, 130));
    Pump();
    EXPECT_EQ(child.CountInput(), 0);
    ASSERT_EQ(w.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(ClientPoint(w.Of(WM_LBUTTONDOWN)[0].lParam), CPoint(20, 30));
}

TEST_F(InputTest, CaptureRoutesMovesAndTheReleaseToTheCapturingWindow) {
    TestWindow a({.rect = {100, 100, 300, 300}},
                 [](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                     if (message == WM_LBUTTONDOWN) {
                         // Taking capture on the press makes later moves and the release go to
                         // this window even while the pointer is over b.
                         SetCapture(hwnd);
                     } else if (message == WM_LBUTTONUP) {
                         // Releasing capture here is what produces the single WM_CAPTURECHANGED
                         // counted below.
                         ReleaseCapture();
                     }
                     return Unhandled();
                 });
    TestWindow b({.rect = {400, 100, 600, 300}});
    display->PressButton(CPoint(150, 150));
    Pump();
    EXPECT_EQ(GetCapture(), a.hwnd());
    EXPECT_EQ(display->PointerCapture(), a.hwnd());
    a.Clear();
    display->MoveMouse(CPoint(450, 150));
    display->ReleaseButton(CPoint(450, 150));
    Pump();
    ASSERT_EQ(a.Count(WM_MOUSEMOVE), 1);
    // Screen 450,150 lies over b, but under capture it is reported relative to a's origin 100,100,
    // giving 350,50; wParam carries MK_LBUTTON because the button is still held.
    EXPECT_EQ(ClientPoint(a.Of(WM_MOUSEMOVE)[0].lParam), CPoint(350, 50));
    EXPECT_EQ(a.Of(WM_MOUSEMOVE)[0].wParam, MK_LBUTTON);
    ASSERT_EQ(a.Count(WM_LBUTTONUP), 1);
    EXPECT_EQ(ClientPoint(a.Of(WM_LBUTTONUP)[0].lParam), CPoint(350, 50));
    EXPECT_EQ(a.Count(WM_CAPTURECHANGED), 1);
    EXPECT_EQ(b.CountInput(), 0);

    // Capture ended with the button-up, so this move is hit-tested normally: 460,160 minus b's
    // origin 400,100 gives 60,60.
    display->MoveMouse(CPoint(460, 160));
    Pump();
    ASSERT_EQ(b.Count(WM_MOUSEMOVE), 1);
    EXPECT_EQ(ClientPoint(b.Of(WM_MOUSEMOVE)[0].lParam), CPoint(60, 60));
}

TEST_F(InputTest, HoverComesAfter400MsAtRestAndLeaveWhenThePointerLeaves) {
    // Like the toolkit: tracking is requested on a move when none is outstanding.
    bool tracking = false;
    TestWindow w({.rect = {100, 100, 300, 300}},
                 [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                     // Asking only when no request is outstanding keeps every move from restarting
                     // the hover timer.
                     if (message == WM_MOUSEMOVE && !tracking) {
                         TRACKMOUSEEVENT track;
                         track.dwFlags = TME_HOVER | TME_LEAVE;
                         track.hwndTrack = hwnd;
                         track.dwHoverTime = HOVER_DEFAULT;
                         tracking = TrackMouseEvent(&track) != FALSE;
                     } else if (message == WM_MOUSELEAVE || message == WM_MOUSEHOVER) {
                         // Leave and hover both end the request in this bookkeeping, so the next
                         // move asks again.
                         tracking = false;
                     }
                     return Unhandled();
                 });
    display->MoveMouse(CPoint(150, 150));
    Pump();
    ASSERT_TRUE(tracking);
    // HOVER_DEFAULT is 400 ms here: nothing at 399, the hover at exactly 400.
    Advance(399);
    EXPECT_EQ(w.Count(WM_MOUSEHOVER), 0);
    Advance(1);
    ASSERT_EQ(w.Count(WM_MOUSEHOVER), 1);
    // 150,150 minus the window origin 100,100.
    EXPECT_EQ(ClientPoint(w.Of(WM_MOUSEHOVER)[0].lParam), CPoint(50, 50));
    Advance(1000);
    EXPECT_EQ(w.Count(WM_MOUSEHOVER), 1) << "hover is reported once per request";

    // The pointer leaves w, so w gets no WM_MOUSEMOVE, yet the leave still arrives: the leave
    // request outlived the hover report.
    display->MoveMouse(CPoint(400, 400));
    Pump();
    EXPECT_EQ(w.Count(WM_MOUSELEAVE), 1);

    // A move of at most two pixels keeps the hover time running; a longer one starts it again.
    display->MoveMouse(CPoint(150, 150));
    Advance(300);
    // Two pixels on each axis from 150,150 is within the tolerance, so the 300 ms already spent
    // count and 100 more reach 400.
    display->MoveMouse(CPoint(152, 152));
    Advance(100);
    EXPECT_EQ(w.Count(WM_MOUSEHOVER), 2);
    // After the second hover the handler asks again on this move, so timing starts at 160,150.
    display->MoveMouse(CPoint(160, 150));
    Advance(300);
    // Ten pixels from 160,150 restarts the count, so a full 400 ms from here is needed for the
    // third hover.
    display->MoveMouse(CPoint(170, 150));
    Advance(399);
    EXPECT_EQ(w.Count(WM_MOUSEHOVER), 2);
    Advance(1);
    EXPECT_EQ(w.Count(WM_MOUSEHOVER), 3);
}

TEST_F(InputTest, LeaveIsReportedAtOnceWhenThePointerIsElsewhere) {
    TestWindow w({.rect = {100, 100, 300, 300}});
    // The pointer is already outside w when tracking is requested.
    display->MoveMouse(CPoint(500, 500));
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = w;
    ASSERT_TRUE(TrackMouseEvent(&track));
    Pump();
    // No pointer movement is needed: one Pump after the request delivers the leave.
    EXPECT_EQ(w.Count(WM_MOUSELEAVE), 1);
}

TEST_F(InputTest, DoubleClickWithinTheSystemIntervalOnlyForClassesThatAskForIt) {
    // A class name, the delay between the two clicks, the horizontal shift of the second click,
    // the button, and the message expected for the second press.
    struct Case {
        const wchar_t* className;
        UINT gapMs;
        int offset;
        MouseButton button;
        UINT second;
    };
    // The cases bound the rule: 500 ms with a 2 px shift still pairs, 501 ms or a 3 px shift does
    // not, the right button pairs the same way, and a class without CS_DBLCLKS never gets a double
    // click.
    const Case cases[] = {
        {kTestClass, 200, 0, MouseButton::kLeft, WM_LBUTTONDBLCLK},
        {kTestClass, 500, 2, MouseButton::kLeft, WM_LBUTTONDBLCLK},
        {kTestClass, 501, 0, MouseButton::kLeft, WM_LBUTTONDOWN},
        {kTestClass, 100, 3, MouseButton::kLeft, WM_LBUTTONDOWN},
        {kTestClass, 100, 0, MouseButton::kRight, WM_RBUTTONDBLCLK},
        {kPlainClass, 100, 0, MouseButton::kLeft, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gapMs << " ms, " << c.offset << " px");
        TestWindow w({.rect = {100, 100, 300, 300}, .className = c.className});
        // Down, up and double click of each button are consecutive message numbers, so down + 1 is
        // the up and down + 2 the double click; Messages(down, down + 2) keeps just those.
        const UINT down = c.button == MouseButton::kLeft ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        display->Click(CPoint(150, 150), c.button);
        Advance(c.gapMs);
        display->Click(CPoint(150 + c.offset, 150), c.button);
        Pump();
        EXPECT_EQ(w.Messages(down, down + 2),
                  (std::vector<UINT>{down, down + 1, c.second, down + 1}));
        Advance(1000);  // the next case starts a fresh click
    }
}

TEST_F(InputTest, ThirdClickAfterADoubleClickIsAPress) {
    TestWindow w({.rect = {100, 100, 300, 300}});
    // DoubleClick yields down, up, double click, up; the click right after it starts a new
    // sequence instead of pairing again.
    display->DoubleClick(CPoint(150, 150));
    display->Click(CPoint(150, 150));
    Pump();
    // This range holds the three left-button messages and leaves out moves.
    EXPECT_EQ(w.Messages(WM_LBUTTONDOWN, WM_LBUTTONDBLCLK),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                 WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(InputTest, WheelCarriesItsDeltaTheKeysAndTheScreenPoint) {
    TestWindow w({.rect = {100, 100, 300, 300}});
    display->KeyDown(VK_SHIFT);
    // Shift is held for the first wheel only, so its key state is MK_SHIFT and the second's is 0.
    display->Wheel(CPoint(150, 160), -240);
    display->KeyUp(VK_SHIFT);
    display->Wheel(CPoint(150, 160), 60);
    Pump();
    const std::vector<Received> wheel = w.Of(WM_MOUSEWHEEL);
    ASSERT_EQ(wheel.size(), 2u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), -240);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(wheel[0].wParam), MK_SHIFT);
    // The wheel lParam is in screen coordinates, so the point comes back as 150,160 and not as
    // 50,60 in the client area.
    EXPECT_EQ(ClientPoint(wheel[0].lParam), CPoint(150, 160));
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[1].wParam), 60);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(wheel[1].wParam), 0);
}

TEST_F(InputTest, KeysReachTheFocusWindowWithModifierStateAndCharacters) {
    bool shiftDownForA = false;
    // An empty spec gives the default popup, which holds the focus once created.
    TestWindow w({}, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_KEYDOWN && wParam == 'A') {
            // GetKeyState is negative while a key is down, so this records the Shift state seen
            // while 'A' is handled.
            shiftDownForA = GetKeyState(VK_SHIFT) < 0;
        }
        return Unhandled();
    });
    ASSERT_EQ(GetFocus(), w.hwnd());
    Pump();
    w.Clear();
    // The left Shift key arrives as the generic VK_SHIFT code, as downs[0] checks.
    display->KeyDown(VK_LSHIFT);
    display->PressKey('A');
    display->KeyUp(VK_LSHIFT);
    display->KeyDown('B');
    display->KeyDown('B');  // held: a repeat
    display->KeyUp('B');
    Pump();
    // Shift down; A down, char, up; Shift up; B down and char; the repeat's down and char; B up.
    // A's character is uppercase because Shift was held, B's lowercase.
    EXPECT_EQ(w.Messages(WM_KEYFIRST, WM_KEYLAST),
              (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP, WM_KEYDOWN,
                                 WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    const std::vector<Received> downs = w.Of(WM_KEYDOWN);
    EXPECT_EQ(downs[0].wParam, VK_SHIFT);
    EXPECT_EQ(w.Of(WM_CHAR)[0].wParam, static_cast<WPARAM>(L'A'));
    EXPECT_EQ(w.Of(WM_CHAR)[1].wParam, static_cast<WPARAM>(L'b'));
    EXPECT_TRUE(shiftDownForA);
    // Once Shift is released its state is non-negative again.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // lParam: repeat count 1, bit 30 the previous state, bit 31 the transition.
    EXPECT_EQ(downs[2].lParam & 0xC000FFFF, 1);
    // The held repeat of B has bit 30 set because the key was already down.
    EXPECT_EQ(downs[3].lParam & 0xC000FFFF, 0x40000001);
    // The final B release has bits 30 and 31 both set; casting to DWORD compares only the low 32
    // bits, whatever the width and sign of LPARAM.
    EXPECT_EQ(static_cast<DWORD>(w.Of(WM_KEYUP).back().lParam) & 0xC000FFFF, 0xC0000001u);

    TestWindow child({.rect = {0, 0, 20, 20}, .style = WS_CHILD | WS_VISIBLE, .parent = w});
    // Keys now go to the child, so w's count of four key-downs from before must stay unchanged.
    SetFocus(child);
    display->PressKey(VK_RETURN);
    display->TypeText(L"é");
    Pump();
    // One key-down comes from Return and one from typing the text; the last WM_CHAR carries the
    // non-ASCII character intact.
    EXPECT_EQ(child.Count(WM_KEYDOWN), 2);
    EXPECT_EQ(child.Of(WM_CHAR).back().wParam, static_cast<WPARAM>(L'é'));
    EXPECT_EQ(w.Count(WM_KEYDOWN), 4);
}

TEST_F(InputTest, AltMakesSystemKeys) {
    TestWindow w;
    Pump();
    w.Clear();
    display->KeyDown(VK_MENU);
    display->PressKey('X');
    display->KeyUp(VK_MENU);
    Pump();
    // With Alt held, the Alt press and X both come as WM_SYSKEYDOWN and the character as
    // WM_SYSCHAR; the exact list also shows no plain WM_KEYDOWN or WM_CHAR.
    EXPECT_EQ(
        w.Messages(WM_KEYFIRST, WM_KEYLAST),
        (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP}));
    EXPECT_NE(w.Of(WM_SYSKEYDOWN)[1].lParam & (1 << 29), 0) << "the Alt bit";
    // Lowercase because Shift was not held.
    EXPECT_EQ(w.Of(WM_SYSCHAR)[0].wParam, static_cast<WPARAM>(L'x'));
}

TEST_F(InputTest, PressActivatesItsWindowAndDeactivatesTheActiveOne) {
    TestWindow main({.rect = {0, 0, 400, 400}});
    // For a popup, .parent sets the owner; the tool window, created last, is the active one.
    TestWindow menu({.rect = {500, 0, 600, 100}, .exStyle = WS_EX_TOOLWINDOW, .parent = main});
    ASSERT_EQ(GetActiveWindow(), menu.hwnd());
    Pump();
    menu.Clear();
    display->Click(CPoint(50, 50));
    Pump();
    EXPECT_EQ(GetActiveWindow(), main.hwnd());
    // The click on main deactivates menu with a single WM_NCACTIVATE whose wParam is FALSE.
    ASSERT_EQ(menu.Count(WM_NCACTIVATE), 1);
    EXPECT_EQ(menu.Of(WM_NCACTIVATE)[0].wParam, static_cast<WPARAM>(FALSE));
    // WA_CLICKACTIVE says the activation came from the press.
    EXPECT_EQ(main.Of(WM_ACTIVATE).back().wParam, WA_CLICKACTIVE);
    // The display's own record of the active window follows as well.
    EXPECT_EQ(display->NativeActiveWindow(), main.hwnd());

    // A press on the desktop takes the activation away from every window.
    main.Clear();
    // 900,900 is outside every window.
    display->Click(CPoint(900, 900));
    Pump();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(main.Of(WM_NCACTIVATE).back().wParam, static_cast<WPARAM>(FALSE));

    // Shown without activation, or not activated by clicks, a window leaves it alone.
    display->Click(CPoint(50, 50));
    ShowWindow(menu, SW_HIDE);
    // SW_SHOWNA shows the menu again without taking activation from main.
    ShowWindow(menu, SW_SHOWNA);
    TestWindow tip({.rect = {700, 0, 800, 100}, .exStyle = WS_EX_NOACTIVATE});
    // The WS_EX_NOACTIVATE window receives the press, yet main stays active.
    display->Click(CPoint(750, 50));
    Pump();
    EXPECT_EQ(GetActiveWindow(), main.hwnd());
    EXPECT_EQ(tip.Count(WM_LBUTTONDOWN), 1);
}

TEST_F(InputTest, AWindowHeldByAModalDialogBringsTheDialogForward) {
    TestWindow main({.rect = {0, 0, 400, 400}});
    TestWindow dialog({.rect = {100, 100, 300, 200}, .parent = main});
    // The owned window is already active, since it was created last; disabling its owner leaves it
    // as a modal dialog.
    EnableWindow(main, FALSE);
    ASSERT_EQ(GetActiveWindow(), dialog.hwnd());
    Pump();

    // A window manager put the owner forward: a press on it asks for the dialog again.
    display->ActivateNativeWindow(main);
    main.Clear();
    dialog.Clear();
    display->Click(CPoint(50, 50));
    Pump();
    // The press on the disabled owner is swallowed, and activation returns to the dialog, both
    // natively and in GetActiveWindow.
    EXPECT_EQ(display->NativeActiveWindow(), dialog.hwnd());
    EXPECT_EQ(GetActiveWindow(), dialog.hwnd());
    EXPECT_EQ(main.CountInput(), 0);
    EXPECT_EQ(dialog.CountInput(), 0);

    // The display activates the owner itself (a taskbar, a window switcher): the dialog
    // takes the activation.
    LumoUI::NativeActivationChanged(nullptr);
    Pump();
    ASSERT_EQ(GetActiveWindow(), nullptr);
    // Activation reported for the owner is redirected to the dialog, and main receives no
    // WM_ACTIVATE at all.
    LumoUI::NativeActivationChanged(main);
    Pump();
    EXPECT_EQ(GetActiveWindow(), dialog.hwnd());
    EXPECT_EQ(display->NativeActiveWindow(), dialog.hwnd());
    EXPECT_EQ(main.Count(WM_ACTIVATE), 0);

    // Once the dialog has gone, a press on the owner is the owner's again.
    DestroyWindow(dialog);
    // Re-enabling main ends the modal state; the press then both activates main and reaches it.
    EnableWindow(main, TRUE);
    display->Click(CPoint(50, 50));
    Pump();
    EXPECT_EQ(GetActiveWindow(), main.hwnd());
    EXPECT_EQ(main.Count(WM_LBUTTONDOWN), 1);
}

TEST_F(InputTest, APressOnADisabledWindowClosesAMenu) {
    TestWindow main({.rect = {0, 0, 400, 400}});
    TestWindow menu({.rect = {500, 0, 600, 100},
                     .exStyle = WS_EX_TOOLWINDOW,
                     .parent = main,
                     .className = kMenuClass});
    ASSERT_EQ(GetActiveWindow(), menu.hwnd());
    // The menu is active while main is disabled; the press on main must still dismiss the menu,
    // even though main itself gets no input.
    EnableWindow(main, FALSE);
    Pump();
    menu.Clear();
    display->Click(CPoint(50, 50));
    Pump();
    ASSERT_EQ(menu.Count(WM_NCACTIVATE), 1);
    EXPECT_EQ(menu.Of(WM_NCACTIVATE)[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(main.CountInput(), 0);
}

TEST_F(InputTest, CaptionDragMovesTheWindowWithThePointer) {
    TestWindow w({.rect = {100, 100, 300, 300}},
                 [](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                     if (message == WM_LBUTTONDOWN) {
                         // Drops the capture taken for the press so the posted caption press can
                         // start a drag; the press lParam is passed on unchanged.
                         ReleaseCapture();
                         PostMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
                     }
                     return Unhandled();
                 });
    display->PressButton(CPoint(150, 150));
    Pump();
    // Moving by 20,30 with the button held drags the window from 100,100 to 120,130 and keeps its
    // 200 by 200 size.
    display->MoveMouse(CPoint(170, 180));
    Pump();
    RECT rect;
    GetWindowRect(w, &rect);
    EXPECT_EQ(rect, CRect(120, 130, 320, 330));
    EXPECT_EQ(display->NativeRect(w), CRect(120, 130, 320, 330));
    // Once the button is up, moves no longer drag; the window only gets an ordinary WM_MOUSEMOVE.
    display->ReleaseButton(CPoint(170, 180));
    w.Clear();
    display->MoveMouse(CPoint(200, 200));
    Pump();
    GetWindowRect(w, &rect);
    EXPECT_EQ(rect, CRect(120, 130, 320, 330));
    EXPECT_EQ(w.Count(WM_MOUSEMOVE), 1);

    // Released before the drag request is handled: nothing moves.
    display->Click(CPoint(200, 200));
    // The press and the release are both queued before this Pump, so when the posted caption press
    // is handled the button is already up and no drag starts.
    Pump();
    display->MoveMouse(CPoint(250, 250));
    Pump();
    GetWindowRect(w, &rect);
    EXPECT_EQ(rect, CRect(120, 130, 320, 330));
}

TEST_F(InputTest, WindowSetsTheCursorShapeAsThePointerMoves) {
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    ASSERT_NE(hand, nullptr);
    TestWindow w({.rect = {100, 100, 300, 300}},
                 [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                     // HIWORD of the WM_SETCURSOR lParam is the mouse message that caused it;
                     // returning TRUE keeps DefWindowProcW from setting the class cursor over the
                     // hand.
                     if (message == WM_SETCURSOR && HIWORD(lParam) == WM_MOUSEMOVE) {
                         SetCursor(hand);
                         return TRUE;
                     }
                     return Unhandled();
                 });
    display->MoveMouse(CPoint(150, 150));
    Pump();
    EXPECT_EQ(display->Cursor(), hand);
    // The cursor position follows the simulated pointer.
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p, CPoint(150, 150));
}

}  // namespace
}  // namespace wintest

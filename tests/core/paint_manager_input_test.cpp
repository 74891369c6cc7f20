// Input injected on the headless display and routed by a dialog's paint manager: window
// drags, hover and capture on nested controls, deactivation, the wheel, keys, Tab order and
// tooltips.
#include "core_test_support.h"

namespace coretest {
namespace {

using InputTest = CoreTest;
using LumoUI::PaintManager;

// Each case presses at a client point, drags 40 right and 30 down, then releases. The window
// starts at (100, 100) and ends at (140, 130) only when the press lands outside control 1 and
// dragging is on.
TEST_F(InputTest, APressOnFreeSpaceDragsTheWindowWhileDraggingIsEnabled) {
    struct Case {
        CPoint press;  // client pixels
        bool dragging;
        bool moves;
    };
    // (200, 150) lies outside control 1's rectangle (10, 10)-(60, 60) while (20, 20) lies inside
    // it, so the third case shows that a press on a control never drags even with dragging
    // enabled.
    for (const Case c : {Case{{200, 150}, true, true}, Case{{200, 150}, false, false},
                         Case{{20, 20}, true, false}}) {
        TestDialog dlg;
        dlg.build = [](TestDialog& d) { d.Add(1, CRect(10, 10, 60, 60)); };
        const HWND hwnd = dlg.Open();
        // Set after Open, so this is the setting in force when the press arrives.
        dlg.EnableWndDrag(c.dragging);
        const CPoint from = Screen(c.press.x, c.press.y);
        display->PressButton(from);
        Pump();
        display->MoveMouse(CPoint(from.x + 40, from.y + 30));
        Pump();
        display->ReleaseButton(CPoint(from.x + 40, from.y + 30));
        Pump();
        RECT r;
        GetWindowRect(hwnd, &r);
        EXPECT_EQ(r.TopLeft(), c.moves ? CPoint(140, 130) : CPoint(100, 100))
            << c.press.x << " dragging " << c.dragging;
    }
}

// inner and other are siblings inside container, so moves between them and a captured release can
// be checked at both levels.
TEST_F(InputTest, NestedControlsGetHoverPressAndTheReleaseOutsideUnderCapture) {
    TestDialog dlg;
    Probe* container = nullptr;
    Probe* inner = nullptr;
    Probe* other = nullptr;
    dlg.build = [&](TestDialog& d) {
        container = d.Add(1, CRect(10, 10, 200, 150));
        inner = AddChild(*container, 2, CRect(50, 50, 100, 100));
        other = AddChild(*container, 3, CRect(120, 50, 170, 100));
    };
    const HWND hwnd = dlg.Open();
    PaintManager& pm = dlg.GetPaintManager();

    // (60, 60) lies inside inner, yet the hover control reported is the top-level container. The
    // move still reaches inner, carrying the client point.
    display->MoveMouse(Screen(60, 60));
    Pump();
    EXPECT_EQ(pm.GetHoverControl(), container);
    EXPECT_EQ(inner->Last("move").pt, CPoint(60, 60));

    // (130, 60) leaves inner for other. Inner gets one last move at the new point so it can drop
    // its hover state.
    display->MoveMouse(Screen(130, 60));
    Pump();
    EXPECT_EQ(inner->Last("move").pt, CPoint(130, 60)) << "the control left drops its hover";
    EXPECT_EQ(other->Last("move").pt, CPoint(130, 60));

    // The press goes only to the innermost control under the point, captures the mouse for the
    // window and moves the focus there.
    display->PressButton(Screen(60, 60));
    Pump();
    EXPECT_EQ(inner->Last("down").pt, CPoint(60, 60));
    EXPECT_EQ(GetCapture(), hwnd);
    EXPECT_TRUE(pm.IsCaptured());
    EXPECT_EQ(pm.GetFocusControl(), inner) << "the pressed control takes the focus";
    EXPECT_EQ(other->Count("down") + container->Count("down"), 0);

    // The move and the release are queued before a single pump. Under capture, the up still
    // reaches inner, with a point outside the window.
    display->MoveMouse(Screen(350, 250));
    display->ReleaseButton(Screen(350, 250));
    Pump();
    EXPECT_EQ(inner->Last("up").pt, CPoint(350, 250)) << "released outside the window";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(pm.GetHoverControl(), nullptr);

    // Hover is set on container again before removing it, so the removal has to clear both the
    // hover and the focus pointer. The click that follows sends a press after the removal and has
    // no expectation of its own.
    display->MoveMouse(Screen(60, 60));
    Pump();
    pm.RemoveControl(container);
    EXPECT_EQ(pm.GetHoverControl(), nullptr) << "a deleted control is forgotten";
    EXPECT_EQ(pm.GetFocusControl(), nullptr);
    display->Click(Screen(60, 60));
    Pump();
}

// Runs once with the button held and once with the pointer only resting over the control.
TEST_F(InputTest, DeactivationEndsAPressWithAReleaseAtMinusOne) {
    for (const bool pressed : {true, false}) {
        TestDialog dlg;
        Probe* probe = nullptr;
        dlg.build = [&](TestDialog& d) { probe = d.Add(1, CRect(10, 10, 100, 100)); };
        const HWND hwnd = dlg.Open();
        if (pressed) {
            display->PressButton(Screen(50, 50));
        } else {
            display->MoveMouse(Screen(50, 50));
        }
        Pump();
        // Cleared so the checks see only what deactivation sends.
        probe->calls.clear();
        // A null argument stands for a newly active window that belongs to no dialog.
        LumoUI::NativeActivationChanged(nullptr);  // another program's window came forward
        Pump();
        ASSERT_FALSE(probe->calls.empty());
        EXPECT_EQ(probe->calls.back().what, pressed ? "up" : "move");
        // (-1, -1) is not a pointer position: it marks the event that deactivation sends in place
        // of one.
        EXPECT_EQ(probe->calls.back().pt, CPoint(-1, -1));
        EXPECT_EQ(dlg.GetPaintManager().GetHoverControl(), nullptr);
        EXPECT_NE(GetCapture(), hwnd);
        // The physical button is still down in this run, so it is released before the click starts
        // a fresh press.
        if (pressed) {
            display->ReleaseButton(Screen(50, 50));
            Pump();
        }
        // Back in the window, a click where the pointer still rests reaches the control,
        // though no move came in between.
        ::SetActiveWindow(hwnd);
        probe->calls.clear();
        display->Click(Screen(50, 50));
        Pump();
        EXPECT_EQ(probe->Count("down"), 1);
        EXPECT_EQ(probe->Count("up"), 1);
    }
}

TEST_F(InputTest, APressWhoseReleaseCameWhileTheWindowWasDisabledEndsWhenItIsEnabled) {
    for (const bool releasedMeanwhile : {true, false}) {
        TestDialog dlg;
        Probe* pressed = nullptr;
        Probe* other = nullptr;
        dlg.build = [&](TestDialog& d) {
            pressed = d.Add(1, CRect(10, 10, 100, 100));
            other = d.Add(2, CRect(150, 10, 250, 100));
        };
        const HWND hwnd = dlg.Open();
        display->PressButton(Screen(50, 50));
        Pump();
        // While the window is disabled, a release in this run never reaches it as an up.
        EnableWindow(hwnd, FALSE);  // as while the program writes to the keyboard
        if (releasedMeanwhile) {
            display->ReleaseButton(Screen(50, 50));
        }
        Pump();
        pressed->calls.clear();
        EnableWindow(hwnd, TRUE);
        // (200, 50) lies inside other, (150, 10)-(250, 100). That control gets the hover only if
        // the held press was ended.
        display->MoveMouse(Screen(200, 50));
        Pump();
        if (releasedMeanwhile) {
            // The press ended; the moves reach every control again.
            EXPECT_EQ(pressed->Count("up"), 1);
            EXPECT_EQ(dlg.GetPaintManager().GetHoverControl(), other);
        } else {
            // The button is still held: the drag goes on with the pressed control.
            EXPECT_EQ(pressed->Count("up"), 0);
            EXPECT_EQ(pressed->Last("move").pt, CPoint(200, 50));
            display->ReleaseButton(Screen(200, 50));
            Pump();
        }
    }
}

TEST_F(InputTest, TheWheelScrollsOneStepPerWholeNotch) {
    struct Case {
        int delta;
        int steps;
        UINT direction;
    };
    // Only whole notches of 120 count: 60 gives 0 steps, 120 gives 1, -240 gives 2, and -359 also
    // gives 2 because the partial third notch is dropped. The direction is 0 for positive deltas
    // and 1 for negative ones.
    for (const Case c : {Case{60, 0, 0}, Case{-240, 2, 1}, Case{120, 1, 0}, Case{-359, 2, 1}}) {
        TestDialog dlg;
        Probe* probe = nullptr;
        dlg.build = [&](TestDialog& d) { probe = d.Add(1, CRect(10, 10, 200, 150)); };
        dlg.Open();
        display->Wheel(Screen(50, 50), c.delta);
        Pump();
        EXPECT_EQ(probe->Count("scroll"), c.steps) << c.delta;
        if (c.steps > 0) {
            // Field a of the scroll call holds its kind, and field b holds the direction.
            EXPECT_EQ(probe->Last("scroll").a, 1u) << "kind: the wheel";
            EXPECT_EQ(probe->Last("scroll").b, c.direction) << c.delta;
            EXPECT_EQ(probe->Last("scroll").pt, CPoint(50, 50));
        }
    }
}

TEST_F(InputTest, KeysCarryTheModifierValue) {
    struct Case {
        std::vector<UINT> held;
        UINT modifier;
    };
    // A single modifier gives its own virtual-key code: Shift 16, Ctrl 17, Alt 18. With Ctrl and
    // Shift held the value is Ctrl's 17, and with Ctrl and Alt it is 19.
    const Case cases[] = {{{}, 0},
                          {{VK_SHIFT}, 16},
                          {{VK_CONTROL}, 17},
                          {{VK_MENU}, 18},
                          {{VK_CONTROL, VK_SHIFT}, 17},
                          {{VK_CONTROL, VK_MENU}, 19}};
    TestDialog dlg;
    Probe* probe = nullptr;
    dlg.build = [&](TestDialog& d) { probe = d.Add(1, CRect(10, 10, 100, 100)); };
    dlg.Open();
    // The modifiers are released before Pump runs, so the expected values show that the modifier
    // state is read as it was when the key was pressed.
    for (const Case& c : cases) {
        for (UINT vk : c.held) {
            display->KeyDown(vk);
        }
        display->PressKey('K');
        for (UINT vk : c.held) {
            display->KeyUp(vk);
        }
        Pump();
        EXPECT_EQ(probe->Last("key").a, static_cast<UINT>('K'));
        EXPECT_EQ(probe->Last("key").b, c.modifier) << c.held.size();
    }
}

TEST_F(InputTest, TabMovesTheFocusAmongTheTabStopsOnly) {
    TestDialog dlg;
    std::vector<Probe*> p;
    dlg.build = [&](TestDialog& d) {
        for (UINT id = 1; id <= 5; ++id) {
            p.push_back(d.Add(id, CRect(10 * id, 10, 10 * id + 8, 18)));
        }
        // Of the four tab stops, p[3] is hidden and p[4] is disabled, so the only reachable ones
        // are p[0] and p[2]. p[1] is not a tab stop.
        p[0]->SetTabStop(1);
        p[2]->SetTabStop(1);
        p[3]->SetTabStop(1);
        p[3]->SetVisible(0);
        p[4]->SetTabStop(1);
        p[4]->SetEnabled(0);
    };
    dlg.Open();
    PaintManager& pm = dlg.GetPaintManager();
    auto press = [&](std::vector<UINT> held) {
        for (UINT vk : held) {
            display->KeyDown(vk);
        }
        display->PressKey(VK_TAB);
        for (UINT vk : held) {
            display->KeyUp(vk);
        }
        PumpThrough(dlg);
    };

    // With nothing focused yet, Shift+Tab starts from the end of the order.
    press({VK_SHIFT});
    EXPECT_EQ(pm.GetFocusControl(), p[2]) << "Shift+Tab without focus: the last tab stop";
    EXPECT_TRUE(p[2]->IsFocused());
    press({});
    EXPECT_EQ(pm.GetFocusControl(), p[0]) << "wraps around, past hidden and disabled ones";
    EXPECT_FALSE(p[2]->IsFocused());
    press({});
    EXPECT_EQ(pm.GetFocusControl(), p[2]);
    press({VK_SHIFT});
    EXPECT_EQ(pm.GetFocusControl(), p[0]);
    // A Tab with Ctrl held must neither move the focus nor fall through to the next control.
    press({VK_CONTROL});
    EXPECT_EQ(pm.GetFocusControl(), p[0]) << "Ctrl+Tab does nothing";
    EXPECT_EQ(p[1]->Count("focus"), 0);
}

TEST_F(InputTest, HoveringAControlWithATooltipShowsIt) {
    TestDialog dlg;
    dlg.build = [&](TestDialog& d) {
        // The tooltip is keyed by the control's id 4, which GetTooltipCtrlID reports back.
        d.Add(4, CRect(10, 10, 100, 100))->SetTooltip(L"Apply the settings");
    };
    const HWND hwnd = dlg.Open();
    PaintManager& pm = dlg.GetPaintManager();

    display->MoveMouse(Screen(50, 50));
    Pump();
    EXPECT_EQ(pm.GetTooltipText(), L"Apply the settings");
    EXPECT_EQ(pm.GetTooltipCtrlID(), 4u);
    const HWND tip = pm.GetTooltipWnd();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    RECT r;
    GetWindowRect(tip, &r);
    // The tip opens below the pointer and is at most 256 pixels wide.
    EXPECT_GT(r.top, Screen(50, 50).y) << "below the pointer";
    EXPECT_LE(CRect(r).Width(), 256);
    EXPECT_EQ(display->WindowAt(Screen(50, 50)), hwnd) << "the mouse goes through the tip";

    // (200, 150) is outside the control's (10, 10)-(100, 100), so the tip hides and its owner id
    // resets.
    display->MoveMouse(Screen(200, 150));
    Pump();
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(pm.GetTooltipCtrlID(), PaintManager::kNoTooltipOwner);
}

}  // namespace
}  // namespace coretest

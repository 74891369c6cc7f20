// The controls the toolkit offers besides those the program places: text, switch, icon, timer
// and help buttons, the spin field, the framed picture, the sliding picture and the progress
// bar.
#include "controls_test_support.h"
#include "lumoui/controls/c_help_button.h"
#include "lumoui/controls/c_icon_button.h"
#include "lumoui/controls/c_photo_frame.h"
#include "lumoui/controls/c_slider_picture.h"
#include "lumoui/controls/c_switch_button.h"
#include "lumoui/controls/c_text_button.h"
#include "lumoui/controls/c_timer_button.h"
#include "lumoui/controls/m_air_bladder.h"
#include "lumoui/controls/m_progress.h"
#include "lumoui/controls/m_spin_button.h"

namespace controlstest {
namespace {

using OfferedTest = ControlsTest;

// Creates a control through the dialog by its registered name and casts it to T. A wrong name or a
// control of another type gives null, and the failure message names the control that was asked
// for.
template <typename T>
T* Make(TestDialog& dlg, const wchar_t* name, UINT id, CRect rect, const wchar_t* title = L"") {
    auto* made = dynamic_cast<T*>(dlg.CreateControl(name, id, rect, title, 1, 1));
    EXPECT_NE(made, nullptr) << WideToUtf8(name);
    return made;
}

// Each click first moves the virtual clock a second past the last one, so two clicks made in turn
// stay two single clicks.
void ClickAt(LumoUI::HeadlessBackend* display, CPoint screen) {
    display->AdvanceTime(1000);  // no double clicks
    display->Click(screen);
    // Pump, so the notifications from the click have been handled before the caller checks them.
    LumoUI::HeadlessBackend::Pump();
}

TEST_F(OfferedTest, TheTextButtonTakesTheColourOfItsStateAndClicksAsAButton) {
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    auto* b = Make<LumoUI::CTextButton>(dlg, L"CTextButton", 1, CRect(20, 20, 120, 50), L"More");
    b->SetTextButtonColor(0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF808080);
    // Scans the button's area, x 20..119 and y 20..49 of the shown image, and returns the highest
    // value of one byte of the ARGB colour: shift 0 is blue, 8 is green and 16 is red. For the
    // normal colour 0xFF0000FF, strongest(0) reaches 0xFF.
    auto strongest = [&](int channel) {
        int most = 0;
        const LumoUI::HeadlessImage shown = Shown(hwnd);
        for (int y = 20; y < 50; ++y) {
            for (int x = 20; x < 120; ++x) {
                most = std::max(most, static_cast<int>((shown.Color(x, y) >> channel) & 0xFF));
            }
        }
        return most;
    };
    EXPECT_GT(strongest(0), 0xC0) << "blue";
    display->MoveMouse(Screen(70, 35));
    EXPECT_GT(strongest(8), 0xC0) << "green on hover";
    display->PressButton(Screen(70, 35));
    EXPECT_GT(strongest(16), 0xC0) << "red when pressed";
    display->ReleaseButton(Screen(70, 35));
    Pump();
    // The press sends MN_PRESSED and the release on the same button sends MN_CLICKED, in that
    // order.
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED, MN_CLICKED}));
}

TEST_F(OfferedTest, TheSwitchFlipsOnAClickOrSpaceAndTellsItsNewPosition) {
    WriteStrip("off.png", 4, 30, 16);
    // The on image is 120 by 16, four 30-pixel frames side by side and all white, so whatever
    // frame is shown reads as white.
    LumoUI::Bitmap on(120, 16);
    on.Clear(0xFFFFFFFF);
    app.WriteSkin("on.png", on);
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    auto* sw = Make<LumoUI::CSwitchButton>(dlg, L"CSwitchButton", 2, CRect(20, 20, 60, 40));
    // SetSwitchImage gives 1 when both files load and 0 when either is missing.
    ASSERT_EQ(sw->SetSwitchImage(L"off.png", L"on.png", 4), 1);
    EXPECT_EQ(sw->SetSwitchImage(L"off.png", L"missing.png", 4), 0);
    EXPECT_EQ(sw->IsTabStop(), 1);
    EXPECT_TRUE(SameColor(At(hwnd, 25, 30), kFrameColors[0]));
    ClickAt(display, Screen(25, 30));
    EXPECT_EQ(sw->GetCheck(), 1);
    EXPECT_TRUE(SameColor(At(hwnd, 25, 30), 0xFFFFFFFF)) << "the on strip";
    display->PressKey(VK_SPACE);  // focused by the click
    Pump();
    EXPECT_EQ(sw->GetCheck(), 0);
    // The click and the space key each send a single MN_CLICKED, whose lparam holds the new
    // position: 1, then 0.
    ASSERT_EQ(dlg.notes.size(), 2u) << "no press notification";
    EXPECT_EQ(dlg.notes[0].code, MN_CLICKED);
    EXPECT_EQ(dlg.notes[0].lparam, 1);
    EXPECT_EQ(dlg.notes[1].lparam, 0);
    EXPECT_EQ(sw->SetCheck(1), 1);
    EXPECT_EQ(dlg.notes.size(), 2u) << "SetCheck is quiet";
}

TEST_F(OfferedTest, IconButtonsWithAGroupNameKeepOneChecked) {
    WriteStrip("tab.png", 4, 30, 30);
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    std::vector<LumoUI::CIconButton*> tabs;
    // Three stacked 120 by 30 buttons 40 pixels apart: the first two share the group "pages" and
    // the third has no group.
    for (int i = 0; i < 3; ++i) {
        tabs.push_back(Make<LumoUI::CIconButton>(dlg, L"CIconButton", 10 + i,
                                                 CRect(20, 20 + 40 * i, 140, 50 + 40 * i), L"Tab"));
        tabs.back()->SetImage(L"tab.png", 4);
        tabs.back()->SetGroupName(i < 2 ? L"pages" : L"");
    }
    EXPECT_STREQ(tabs[0]->GetClassNameW(), L"IconButton");
    // Clicks on the first tab, then on the second; the second click takes the check from the
    // first.
    ClickAt(display, Screen(100, 35));
    ClickAt(display, Screen(100, 75));
    EXPECT_EQ(tabs[0]->GetCheck(), 0);
    EXPECT_EQ(tabs[1]->GetCheck(), 1);
    // Moves the pointer away so the hover look does not hide the checked look.
    display->MoveMouse(Screen(250, 150));
    EXPECT_TRUE(SameColor(At(hwnd, 25, 65), kFrameColors[2])) << "checked: the pressed look";
    // The third tab, without a group, keeps no check after its click and leaves the second tab's
    // check alone.
    ClickAt(display, Screen(100, 115));
    EXPECT_EQ(tabs[2]->GetCheck(), 0) << "without a group a plain button";
    EXPECT_EQ(tabs[1]->GetCheck(), 1);
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED, MN_CLICKED, MN_PRESSED, MN_CLICKED,
                                                   MN_PRESSED, MN_CLICKED}));
    // SetDownState shows the pressed frame with no input at all.
    tabs[2]->SetDownState(1);
    EXPECT_TRUE(SameColor(At(hwnd, 25, 105), kFrameColors[2])) << "held down";
}

TEST_F(OfferedTest, TheTimerButtonCountsDownTenSecondsThenNotifiesOnce) {
    TestDialog dlg;
    dlg.Open();
    auto* t = Make<LumoUI::CTimerButton>(dlg, L"CTimerButton", 3, CRect(20, 20, 160, 50), L"OK");
    // Starting the countdown shows ten seconds left.
    EXPECT_EQ(t->SetRun(1), 1);
    EXPECT_EQ(t->GetSecondsLeft(), 10);
    display->AdvanceTime(2500);
    EXPECT_EQ(t->GetSecondsLeft(), 8) << "7.5 s, rounded up";
    EXPECT_TRUE(dlg.notes.empty());
    // 7.6 s more brings the total to 10.1 s, past the end. The single notification is MN_CLICKED
    // with no press before it.
    display->AdvanceTime(7600);
    Pump();
    EXPECT_FALSE(t->IsRunning());
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_CLICKED}));
    display->AdvanceTime(5000);
    EXPECT_EQ(dlg.notes.size(), 1u) << "stopped";

    // A click stops it early with the same notification.
    dlg.notes.clear();
    // Restarted, then clicked: the click ends the countdown, and the 11 s after that add nothing.
    t->SetRun(1);
    ClickAt(display, Screen(60, 35));
    EXPECT_FALSE(t->IsRunning());
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED, MN_CLICKED}));
    display->AdvanceTime(11000);
    EXPECT_EQ(dlg.notes.size(), 2u);

    RecordingOwner owner;
    // A timer button made directly, outside any window, refuses to start and returns 0.
    LumoUI::CTimerButton loose(&owner, 4, CRect(0, 0, 10, 10), L"", 1, 1);
    EXPECT_EQ(loose.SetRun(1), 0) << "not in a window";
}

TEST_F(OfferedTest, TheSpinFieldStepsTypesAndStaysWithinOneToAHundred) {
    TestDialog dlg;
    dlg.Open();
    auto* spin = Make<LumoUI::MSpinButton>(dlg, L"MSpinButton", 5, CRect(20, 20, 100, 44));
    // Checks that every note is MN_VALUECHANGED from the field with id 5, collects each wparam as
    // the new value, and clears the notes so the next call sees only new ones.
    auto values = [&] {
        std::vector<UINT> v;
        for (const auto& n : dlg.notes) {
            EXPECT_EQ(n.code, MN_VALUECHANGED);
            EXPECT_EQ(n.id, 5u);
            v.push_back(n.wparam);
        }
        dlg.notes.clear();
        return v;
    };
    // The arrows sit at the right end of the field: y 25 is near its top and y 40 near its bottom.
    // The second down press at the minimum of 1 sends nothing.
    ClickAt(display, Screen(95, 25));  // up
    ClickAt(display, Screen(95, 40));  // down
    ClickAt(display, Screen(95, 40));  // down, at the minimum already
    EXPECT_EQ(values(), (std::vector<UINT>{2, 1}));

    ClickAt(display, Screen(40, 30));  // focus the field
    for (UINT vk : {UINT('4'), UINT('2'), UINT('7'), UINT('9')}) {
        display->PressKey(vk);
    }
    Pump();
    EXPECT_EQ(values(), (std::vector<UINT>{4, 42, 100})) << "427 is kept at 100; a fourth digit";
    // Backspace takes the value back to 42, and the down arrow key steps it to 41.
    display->PressKey(VK_BACK);
    display->PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(values(), (std::vector<UINT>{42, 41}));
    // A wheel notch up steps 41 back to 42.
    display->Wheel(Screen(40, 30), 120);
    Pump();
    EXPECT_EQ(values(), (std::vector<UINT>{42}));
    // SetValue clamps 500 to 100 and returns the value it kept.
    EXPECT_EQ(spin->SetValue(500), 100);
    EXPECT_TRUE(values().empty()) << "SetValue is quiet";
}

TEST_F(OfferedTest, ThePhotoFrameDrawsPictureAndFrameAndClicks) {
    app.WriteSkin("photo.png", 10, 10, 0xFF00FF00);
    LumoUI::Bitmap frame(160, 40);
    // Four 40 by 40 frames, each with only a 4-pixel top band in its own colour. So y 21 in the
    // dialog, one pixel inside the control's top edge, shows the frame colour.
    for (int i = 0; i < 4; ++i) {
        frame.Fill(CRect(i * 40, 0, i * 40 + 40, 4), kFrameColors[i]);  // a border on top
    }
    app.WriteSkin("frame.png", frame);
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    auto* p = Make<LumoUI::CPhotoFrame>(dlg, L"CPhotoFrame", 6, CRect(20, 20, 60, 60));
    ASSERT_EQ(p->SetImage(L"photo.png", 1), 1);
    ASSERT_EQ(p->SetPhotoFrame(L"frame.png", 4), 1);
    p->SetShowMode(LumoUI::ShowModeStretch, 0);
    EXPECT_TRUE(SameColor(At(hwnd, 40, 40), 0xFF00FF00));
    EXPECT_TRUE(SameColor(At(hwnd, 40, 21), kFrameColors[0]));
    display->MoveMouse(Screen(40, 40));
    // On hover the frame switches to its second image.
    EXPECT_TRUE(SameColor(At(hwnd, 40, 21), kFrameColors[1]));
    ClickAt(display, Screen(40, 40));
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED, MN_CLICKED}));
}

TEST_F(OfferedTest, AnimatedPicturesMoveOnTicksOnlyWhileRunning) {
    app.WriteSkin("slide.png", 40, 20, 0xFF00FF00);
    app.WriteSkin("back.png", 10, 10, 0xFF000000);
    app.WriteSkin("fore.png", 10, 10, 0xFFFFFFFF);
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    // The dialog's timer drives the picture's ticks.
    dlg.SetMTimer(10);
    auto* slide = Make<LumoUI::CSliderPicture>(dlg, L"CSliderPicture", 7, CRect(20, 20, 60, 40));
    slide->SetImage(L"slide.png", 1);
    EXPECT_FALSE(slide->IsRunning()) << "no ticks until it runs";
    // Sliding in from the right starts at the control's full width of 40, so the picture begins
    // wholly off to the side.
    slide->SetRun(1, LumoUI::SlideFromRight);
    EXPECT_EQ(slide->GetDistance(), 40);
    display->AdvanceTime(30);
    Pump();
    EXPECT_GT(slide->GetDistance(), 0);
    EXPECT_LT(slide->GetDistance(), 40);
    EXPECT_TRUE(SameColor(At(hwnd, 22, 30), kBackground)) << "still coming in from the right";
    display->AdvanceTime(1000);
    EXPECT_EQ(slide->GetDistance(), 0);
    EXPECT_FALSE(slide->IsRunning()) << "in place: ticks stop";
    // Once the picture is in place no wake-up is left pending.
    EXPECT_EQ(display->NextWakeUp(), LumoUI::VirtualClock::kNever) << "and the timer sleeps";
    EXPECT_TRUE(SameColor(At(hwnd, 22, 30), 0xFF00FF00));

    auto* bar = Make<LumoUI::MProgress>(dlg, L"MProgress", 8, CRect(20, 60, 120, 70));
    ASSERT_EQ(bar->SetBackImage(L"back.png"), 1);
    ASSERT_EQ(bar->SetForeImage(L"fore.png"), 1);
    EXPECT_EQ(bar->SetForeImage(L"missing.png"), 0);
    // SetPos clamps to 0..100 and returns the position it kept.
    EXPECT_EQ(bar->SetPos(140), 100);
    EXPECT_EQ(bar->SetPos(-5), 0);
    bar->SetPos(30);
    const LumoUI::HeadlessImage shown = Shown(hwnd);
    // At 30 the fore image covers x 20..49 of the 100-pixel bar, so x 45 is white and x 55 still
    // shows the black back image.
    EXPECT_TRUE(SameColor(shown.Color(45, 65), 0xFFFFFFFF));
    EXPECT_TRUE(SameColor(shown.Color(55, 65), 0xFF000000)) << "30 of 100 pixels filled";
    bar->SetRun(1);
    display->AdvanceTime(300);
    // While running, the black part of the bar shifts: its left edge leaves x 20.
    const CRect sweep = Ink(Shown(hwnd), CRect(20, 60, 120, 70), 0xFF000000);
    EXPECT_FALSE(sweep.IsRectEmpty());
    EXPECT_GT(sweep.left, 20) << "the band has moved on";
    bar->SetRun(0);
    EXPECT_FALSE(bar->IsRunning());
    EXPECT_EQ(display->NextWakeUp(), LumoUI::VirtualClock::kNever);
}

TEST_F(OfferedTest, TheHelpButtonShowsItsTitleWhileHovered) {
    WriteStrip("help.png", 4, 16, 16);
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    // The title becomes the hover text, not a caption drawn on the button.
    auto* help = Make<LumoUI::CHelpButton>(dlg, L"CHelpButton", 9, CRect(20, 20, 36, 36),
                                           L"Hold Fn to switch");
    help->SetImage(L"help.png", 4);
    EXPECT_TRUE(SameColor(At(hwnd, 28, 28), kFrameColors[0]));
    display->MoveMouse(Screen(28, 28));
    Pump();
    EXPECT_TRUE(SameColor(At(hwnd, 28, 28), kFrameColors[1]));
    // In the window's speech bubble, below the button's bottom-left corner.
    auto* bubble = dynamic_cast<LumoUI::MAirBladder*>(dlg.GetPaintManager().GetAirBladder());
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetText(), L"Hold Fn to switch");
    EXPECT_TRUE(bubble->IsWindowVisible());
    RECT placed{};
    bubble->GetWindowRect(&placed);
    // The bubble's top edge sits at the button's bottom, y 36, in screen coordinates.
    EXPECT_EQ(placed.top, Screen(20, 36).y);
    display->MoveMouse(Screen(200, 150));
    Pump();
    EXPECT_FALSE(bubble->IsWindowVisible());
}

}  // namespace
}  // namespace controlstest

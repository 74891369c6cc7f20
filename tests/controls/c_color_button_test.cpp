// Colour swatches: one checked per group inside a container, selected on the press, the
// looks of each state and of the border, quiet checks, and colours cut to 24 bits.
#include "lumoui/controls/c_color_button.h"
#include "controls_test_support.h"
#include "lumoui/core/m_panel.h"

namespace controlstest {
namespace {

using LumoUI::CColorButton;
using LumoUI::MPanel;
using ColorButtonTest = ControlsTest;

// The light outline seen at a swatch's edge while it is hovered or checked.
constexpr ARGB kOutline = 0xFFF5F5F5;

// Places a 30 by 30 swatch at (x, 40) in the panel, then gives it its colour and group.
CColorButton* Swatch(MPanel& panel, UINT id, int x, const wchar_t* group, COLORREF color) {
    auto* swatch = static_cast<CColorButton*>(
        panel.CreateControl(L"CColorButton", id, CRect(x, 40, x + 30, 70), L"", 1, 1));
    EXPECT_NE(swatch, nullptr);
    swatch->SetColor(color);
    swatch->SetGroupName(group);
    return swatch;
}

TEST_F(ColorButtonTest, APressChecksTheSwatchAndClearsOnlyTheVisibleEnabledOnesOfItsGroup) {
    TestDialog dlg;
    MPanel* panel = nullptr;
    // Runs when the dialog opens, so panel exists before any Swatch call.
    dlg.build = [&](TestDialog& d) { panel = d.Add<MPanel>(50, CRect(0, 0, 300, 200), 1); };
    const HWND hwnd = dlg.Open();
    CColorButton* red = Swatch(*panel, 11, 10, L"colours", RGB(255, 0, 0));
    CColorButton* green = Swatch(*panel, 12, 50, L"colours", RGB(0, 255, 0));
    CColorButton* hidden = Swatch(*panel, 13, 90, L"colours", RGB(0, 0, 255));
    CColorButton* disabled = Swatch(*panel, 14, 130, L"colours", RGB(255, 255, 0));
    // Its group name differs only in case.
    CColorButton* other = Swatch(*panel, 15, 170, L"Colours", RGB(0, 255, 255));
    // Each SetCheck clears the other checked members of the group, so red ends up unchecked.
    for (CColorButton* s : {red, hidden, disabled, other}) {
        s->SetCheck(1);
    }
    EXPECT_EQ(red->GetCheck(), 0) << "checking the later ones of the group cleared it";
    hidden->SetVisible(0);
    // SetControlCheck sets the check without clearing the others, so hidden, disabled and red are
    // all checked together.
    hidden->SetControlCheck(1);
    disabled->SetControlCheck(1);
    disabled->SetEnabled(0);
    red->SetControlCheck(1);

    // (65, 55) lies in green, which spans 50 to 80 across; the panel is at the dialog's origin, so
    // coordinates match.
    display->MoveMouse(Screen(65, 55));
    display->PressButton(Screen(65, 55));
    Pump();
    EXPECT_EQ(green->GetCheck(), 1) << "selected on the press";
    EXPECT_EQ(red->GetCheck(), 0);
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED}));
    display->ReleaseButton(Screen(65, 55));
    Pump();
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED, MN_CLICKED}));
    EXPECT_EQ(dlg.notes.back().id, 12u);
    EXPECT_EQ(hidden->GetCheck(), 1) << "hidden members keep their check";
    EXPECT_EQ(disabled->GetCheck(), 1) << "disabled members keep their check";
    EXPECT_EQ(other->GetCheck(), 1) << "group names are compared exactly";

    // Checked, the swatch shows the pressed look (its outline) even while hovered.
    EXPECT_EQ(green->GetState(), 1);
    // One pixel in from green's corner shows the outline.
    EXPECT_TRUE(SameColor(At(hwnd, 51, 41), kOutline));
    // Moving off shows the normal look of an unchecked swatch: no outline, a 2-pixel margin.
    display->MoveMouse(Screen(20, 150));
    // A second of virtual time, so the click on red is not taken as a double click.
    display->AdvanceTime(1000);
    display->Click(Screen(25, 55));
    Pump();
    EXPECT_EQ(green->GetCheck(), 0);
    EXPECT_TRUE(SameColor(At(hwnd, 50, 40), kBackground));
    // (50, 40) is margin background and (53, 43) is already the green fill.
    EXPECT_TRUE(SameColor(At(hwnd, 53, 43), 0xFF00FF00));
}

TEST_F(ColorButtonTest, EachLookAndTheBorderAreDrawnAsSpecifiedAndBadValuesAreCut) {
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    auto* s = static_cast<CColorButton*>(
        dlg.CreateControl(L"CColorButton", 20, CRect(40, 40, 80, 80), L"", 1, 1));
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->GetClassNameW(), L"ColorButton");
    EXPECT_EQ(s->GetColor(), RGB(255, 255, 255)) << "white until given a colour";
    s->SetColor(0xFF336699);
    // The top byte is dropped.
    EXPECT_EQ(s->GetColor(), 0x336699u) << "only the 24 colour bits";
    const ARGB color = ArgbFromColorref(0x336699);
    struct Probe {
        const char* what;
        std::function<void()> act;
        ARGB corner;  // at (41, 41): the outline, or the background in the margin
    };
    // Run in order, each probe building on the last state; the centre shows the colour in every
    // look.
    const Probe probes[] = {
        {"normal", [] {}, kBackground},
        {"hover", [&] { display->MoveMouse(Screen(60, 60)); }, kOutline},
        {"left", [&] { display->MoveMouse(Screen(200, 150)); }, kBackground},
        {"disabled", [&] { s->SetEnabled(0); }, 0xFF808080},
    };
    for (const Probe& p : probes) {
        p.act();
        EXPECT_TRUE(SameColor(At(hwnd, 41, 41), p.corner)) << p.what;
        EXPECT_TRUE(SameColor(At(hwnd, 60, 60), color)) << p.what;
    }
    // Refused while disabled: returns 0 and the check stays.
    EXPECT_EQ(s->SetCheck(1), 0) << "a disabled swatch keeps its check";
    s->SetEnabled(1);

    // With the border: a light outer pixel, two dark ones, then the fill from 43 on.
    s->SetVisibleBorder(true);
    const LumoUI::HeadlessImage shown = Shown(hwnd);
    EXPECT_TRUE(SameColor(shown.Color(40, 40), 0xFFEBEBEB));
    EXPECT_TRUE(SameColor(shown.Color(41, 41), 0xFF050505));
    EXPECT_TRUE(SameColor(shown.Color(42, 42), 0xFF050505));
    EXPECT_TRUE(SameColor(shown.Color(43, 43), color));
}

}  // namespace
}  // namespace controlstest

// The spin field on the rich edit: typed numbers, the buttons, keys and wheel, the range, and
// MN_VALUECHANGED for every change of the value.
#include "lumoui/controls/c_spin_button.h"
#include "controls_test_support.h"

namespace controlstest {
namespace {

using LumoUI::CSpinButton;

class SpinButtonTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        hwnd = dlg.Open();
        spin = dynamic_cast<CSpinButton*>(
            dlg.CreateControl(L"CSpinButton", 28, CRect(20, 20, 100, 46), L"", 1, 1));
        ASSERT_NE(spin, nullptr);
        Pump();
    }
    std::vector<UINT> Values() const {
        std::vector<UINT> values;
        for (const auto& n : dlg.notes) {
            if (n.code == MN_VALUECHANGED) {
                EXPECT_EQ(n.id, 28u);
                values.push_back(n.wparam);
            }
        }
        return values;
    }
    void ClickAt(int x, int y) {
        display->AdvanceTime(1000);
        display->MoveMouse(Screen(x, y));
        display->Click(Screen(x, y));
        Pump();
    }
    CString Shown() const {
        wchar_t text[16] = {};
        GetWindowTextW(spin->GetEditHwnd(), text, 16);
        return text;
    }

    TestDialog dlg;
    HWND hwnd = nullptr;
    CSpinButton* spin = nullptr;
};

// A click at (40, 33) lands in the edit part of the field, which is given the focus.
TEST_F(SpinButtonTest, TypedDigitsSetTheValueWithinItsRange) {
    EXPECT_EQ(spin->GetValue(), 1);
    EXPECT_EQ(Shown(), L"1");
    ASSERT_NE(spin->GetEditHwnd(), nullptr);
    EXPECT_EQ(GetWindowLongW(spin->GetEditHwnd(), GWL_STYLE) & ES_MULTILINE, 0);

    ClickAt(40, 33);
    EXPECT_EQ(GetFocus(), spin->GetEditHwnd());
    // Selecting everything makes the first typed digit replace the shown 1 rather than follow it.
    spin->SetSel(0, -1);
    display->TypeText(L"4x2");
    Pump();
    EXPECT_EQ(Shown(), L"42") << "digits only";
    // Trace: "4" replaces the text and reports 4, "x" is refused and reports nothing, "2" gives
    // 42.
    EXPECT_EQ(Values(), (std::vector<UINT>{4, 42}));

    display->TypeText(L"77");
    Pump();
    // The first 7 makes 427, which is above the range and is taken as 100; the second 7 is
    // refused, so only one value, 100, is reported for the two keys.
    EXPECT_EQ(Shown(), L"427") << "three digits at most";
    EXPECT_EQ(spin->GetValue(), 100);
    EXPECT_EQ(Values(), (std::vector<UINT>{4, 42, 100}));
    // Losing the focus rewrites the field with the value it holds, and this rewrite reports
    // nothing new.
    ClickAt(200, 150);  // elsewhere: the field shows the value it took
    EXPECT_EQ(Shown(), L"100");
    EXPECT_EQ(Values().size(), 3u);

    ClickAt(40, 33);
    spin->SetSel(0, -1);
    display->TypeText(L"0");
    Pump();
    // A 0 is below the range and is taken as 1, and the change from 100 to 1 is reported.
    EXPECT_EQ(spin->GetValue(), 1) << "below the range";
    EXPECT_EQ(Values().back(), 1u);
}

TEST_F(SpinButtonTest, ButtonsKeysAndTheWheelStepTheValue) {
    spin->SetValue(50);
    EXPECT_EQ(Shown(), L"50");
    EXPECT_TRUE(Values().empty()) << "set by the program, not reported";

    // Points 8 pixels inside the right edge and 4 pixels from the top or bottom edge hit the up
    // and down buttons.
    ClickAt(100 - 8, 20 + 4);  // up
    ClickAt(100 - 8, 20 + 4);
    ClickAt(100 - 8, 46 - 4);  // down
    EXPECT_EQ(Values(), (std::vector<UINT>{51, 52, 51}));
    EXPECT_EQ(Shown(), L"51");

    ClickAt(40, 33);
    display->PressKey(VK_UP);
    display->PressKey(VK_DOWN);
    display->PressKey(VK_DOWN);
    display->Wheel(Screen(40, 33), 120);
    Pump();
    // Trace from 51: Up 52, Down 51, Down 50, then one wheel notch up 51, each one reported.
    EXPECT_EQ(Values(), (std::vector<UINT>{51, 52, 51, 52, 51, 50, 51}));
    EXPECT_EQ(Shown(), L"51");

    // The bounds are given high first, and the field orders them itself.
    spin->SetRange(60, 10);  // put in order: 10 ... 60
    spin->SetValue(60);
    ClickAt(100 - 8, 20 + 4);
    EXPECT_EQ(spin->GetValue(), 60) << "the top of the range";
    // Pressing up at the top of the range neither changes the value nor reports anything.
    EXPECT_EQ(Values().size(), 7u);

    spin->SetEnabled(0);
    ClickAt(100 - 8, 46 - 4);
    display->Wheel(Screen(40, 33), -120);
    Pump();
    EXPECT_EQ(spin->GetValue(), 60) << "disabled";
}

}  // namespace
}  // namespace controlstest

// The device controls the program does not place: the download button's progress, the
// sensitivity stages as a group, and the level bar.
#include "controls_test_support.h"
#include "lumoui/controls/download_button.h"
#include "lumoui/controls/dpi_control.h"
#include "lumoui/controls/m_level_ctrl.h"
#include "lumoui/core/m_panel.h"

namespace controlstest {
namespace {

using namespace LumoUI;
using OfferedStatusTest = ControlsTest;

// Moves the pointer before clicking, so the control sees the hover before the press.
void ClickAt(HeadlessBackend* display, CPoint screen) {
    display->AdvanceTime(1000);
    display->MoveMouse(screen);
    display->Click(screen);
    HeadlessBackend::Pump();
}

TEST_F(OfferedStatusTest, TheDownloadButtonFillsWithItsProgressAndClicksAsAButton) {
    app.WriteSkin("black.png", 160, 30, 0xFF000000);
    TestDialog dlg;
    MPanel* page = nullptr;
    // The button is made inside a panel page, and its notifications still reach the dialog.
    dlg.build = [&](TestDialog& d) { page = d.Add<MPanel>(50, CRect(0, 0, 300, 200), 1); };
    const HWND hwnd = dlg.Open();
    auto* b = dynamic_cast<DownloadButton*>(
        page->CreateControl(L"DownloadButton", 60, CRect(20, 20, 120, 50), L"", 1, 1));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->SetImage(L"black.png", 4), 1);
    // The inside of the button is x 22..117, 96 pixels wide, so 50% inks 48 of them: x 22..69,
    // which is the rectangle 22..70.
    const CRect band(22, 22, 118, 25);  // above the title
    EXPECT_TRUE(Ink(Shown(hwnd), band, 0xFF000000).IsRectEmpty()) << "no progress yet";
    b->SetDownloadProcess(50);
    EXPECT_EQ(Ink(Shown(hwnd), band, 0xFF000000), CRect(22, 22, 70, 25)) << "half the inside";
    // Values above 100 are kept at 100, and values below 0 at 0.
    b->SetDownloadProcess(250);
    EXPECT_EQ(b->GetDownloadProcess(), 100);
    EXPECT_TRUE(Ink(Shown(hwnd), band, 0xFF000000).IsRectEmpty()) << "done: the band goes";
    b->SetDownloadProcess(-3);
    EXPECT_EQ(b->GetDownloadProcess(), 0);
    ClickAt(display, Screen(70, 35));
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED, MN_CLICKED}));
}

TEST_F(OfferedStatusTest, StagesOfOneGroupKeepOneChecked) {
    TestDialog dlg;
    MPanel* page = nullptr;
    dlg.build = [&](TestDialog& d) { page = d.Add<MPanel>(50, CRect(0, 0, 300, 200), 1); };
    dlg.Open();
    DPIControl* stages[3] = {};
    for (int i = 0; i < 3; ++i) {
        stages[i] = coretest::AddChild<DPIControl>(*page, 70 + i,
                                                   CRect(20 + i * 90, 20, 100 + i * 90, 50), 1, 1);
        // The first two stages share a group and the third is alone in another group.
        stages[i]->SetGroupName(i < 2 ? L"stages" : L"other");
        stages[i]->SetDPIValue(800 * (i + 1));
        stages[i]->SetColor(0xFF0000FF);
    }
    EXPECT_STREQ(stages[0]->GetClassNameW(), L"DPIControl");
    // GetColor gives back only the RGB part: the alpha byte of 0xFF0000FF is dropped.
    EXPECT_EQ(stages[0]->GetColor(), 0x0000FFu);
    stages[0]->SetCheck(1);
    stages[2]->SetCheck(1);
    // x 150 falls in the second stage (110..189). Checking it clears the first stage only, and the
    // notes name id 71.
    ClickAt(display, Screen(150, 35));
    EXPECT_EQ(stages[1]->GetCheck(), 1);
    EXPECT_EQ(stages[0]->GetCheck(), 0);
    EXPECT_EQ(stages[2]->GetCheck(), 1) << "another group";
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED, MN_CLICKED}));
    EXPECT_EQ(dlg.notes.back().id, 71u);
    stages[0]->SetEnabled(0);
    EXPECT_EQ(stages[0]->SetCheck(1), 0) << "a disabled stage keeps its check";
    EXPECT_EQ(stages[0]->GetState(), 3);
}

TEST_F(OfferedStatusTest, TheLevelBarFillsWithinItsRangeAndReportsAClick) {
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    auto* bar = dynamic_cast<MLevelCtrl*>(
        dlg.CreateControl(L"MLevelCtrl", 80, CRect(20, 20, 220, 32), L"", 1, 1));
    ASSERT_NE(bar, nullptr);
    const struct {
        int minimum;
        int maximum;
        int value;
        int filled;
    } cases[] = {
        {0, 100, 25, 50}, {0, 100, 150, 200},
        {0, 100, -5, 0},  {50, 0, 25, 100},  // a reversed range is put in order
        {10, 10, 10, 0},                     // an empty range fills nothing
    };
    // The filled width scales (value - minimum)/(maximum - minimum) over the 200-pixel bar,
    // clamped to 0..200. For example, 25 of 0..100 gives 50, and 25 of the reordered 0..50 gives
    // 100.
    for (const auto& c : cases) {
        bar->SetRangeValue(c.minimum, c.maximum);
        bar->SetLevelValue(c.value);
        EXPECT_EQ(bar->FilledWidth(), c.filled) << c.minimum << ".." << c.maximum;
    }
    bar->SetRangeValue(0, 100);
    bar->SetLevelValue(25);
    const LumoUI::HeadlessImage shown = Shown(hwnd);
    EXPECT_FALSE(SameColor(shown.Color(60, 26), shown.Color(80, 26))) << "filled, then not";
    ClickAt(display, Screen(100, 26));
    // A click on the level bar sends MN_CLICKED alone, with no MN_PRESSED.
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_CLICKED}));
}

}  // namespace
}  // namespace controlstest

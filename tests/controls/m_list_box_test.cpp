// The general list: its rows and selection, the notifications of the mouse, renaming in place
// and scrolling.
#include "lumoui/controls/m_list_box.h"

#include "core/core_test_support.h"
#include "lumoui/controls/c_text_area.h"
#include "lumoui/core/notifications.h"

namespace coretest {
namespace {

using LumoUI::MListBox;

class MListBoxTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The list is 200 by 120, four rows of 30 pixels, and the probe lies below it at y 150 to
        // 180.
        dlg.build = [this](TestDialog& d) {
            list = static_cast<MListBox*>(
                d.CreateControl(L"MListBox", 50, CRect(10, 10, 210, 130), L"", 1, 1));
            d.Add(5, CRect(10, 150, 100, 180));
        };
        dlg.Open();
        ASSERT_NE(list, nullptr);
        // Each row's data is the count before it was added plus 100, so Alpha, Beta and Gamma
        // carry 100, 101 and 102.
        for (const wchar_t* name : {L"Alpha", L"Beta", L"Gamma"}) {
            list->AddString(name, list->GetCount() + 100);
        }
    }

    // (code, wparam) of the list's notifications.
    std::vector<std::pair<UINT, UINT>> Notes() const {
        // Notes from other controls are skipped, keeping the order of the list's own notes.
        std::vector<std::pair<UINT, UINT>> notes;
        for (const auto& n : dlg.notes) {
            if (n.id == 50) {
                notes.emplace_back(n.code, n.wparam);
            }
        }
        return notes;
    }

    // A point in row `row` (30 pixels each) on the screen.
    static CPoint Row(int row) { return Screen(60, 10 + row * 30 + 15); }

    TestDialog dlg;
    MListBox* list = nullptr;
};

TEST_F(MListBoxTest, PressReleaseDoubleClickAndRightClickReportTheRow) {
    display->MoveMouse(Row(1));
    display->Click(Row(1));
    Pump();
    EXPECT_EQ(list->GetCurSel(), 1);
    display->Click(Row(2), LumoUI::MouseButton::kRight);
    Pump();
    // Moving the clock on keeps the earlier clicks from pairing with the next one as a double
    // click.
    display->AdvanceTime(1000);
    display->DoubleClick(Row(0));
    Pump();
    // The second press of a double click reports MN_DBLCLK and MN_CLICKED but no further
    // MN_PRESSED.
    EXPECT_EQ(Notes(), (std::vector<std::pair<UINT, UINT>>{{MN_PRESSED, 1},
                                                           {MN_CLICKED, 1},
                                                           {MN_RCLICK, 2},
                                                           {MN_PRESSED, 0},
                                                           {MN_CLICKED, 0},
                                                           {MN_DBLCLK, 0},
                                                           {MN_CLICKED, 0}}));
}

TEST_F(MListBoxTest, RowsKeepTheirDataAndTheSelectionFollowsItsRow) {
    list->SetCurSel(2);
    // Swapping returns 1, and the selection follows Gamma to row 0.
    EXPECT_EQ(list->SwapItems(0, 2), 1);
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(list->GetText(0), L"Gamma");
    EXPECT_EQ(list->GetItemData(0), 102u);
    EXPECT_EQ(list->InsertString(0, L"First"), 0);
    // Inserting at row 0 pushes the selected row down to 1.
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(list->DeleteString(1), 1);
    // Deleting the selected row leaves no selection.
    EXPECT_EQ(list->GetCurSel(), -1);
    // The rows are now First, Beta and Alpha, so Beta's data 101 is found at row 1.
    EXPECT_EQ(list->FindItemData(101), 1);
    // An index out of range, or a negative one below, fails with 0.
    EXPECT_EQ(list->SwapItems(0, 9), 0);
    EXPECT_EQ(list->DeleteString(-1), 0);
    list->SetCurSel(0);
    const LumoUI::Bitmap* drag = list->GetControlDropBitmap();
    ASSERT_NE(drag, nullptr);
    // The drag picture is the selected row: the list's 200-pixel width by one 30-pixel row.
    EXPECT_EQ(drag->Size(), CSize(200, 30));
}

TEST_F(MListBoxTest, RenamingInPlaceReportsAChangedRowAndEscapeKeepsTheOldName) {
    display->Click(Row(1));
    Pump();
    // ShowEdit renames row 1, the one selected by the click above.
    list->ShowEdit();
    ASSERT_NE(list->GetEditor(), nullptr);
    EXPECT_EQ(GetFocus(), list->GetEditor()->GetSafeHwnd());
    display->TypeText(L"2");
    display->PressKey(VK_RETURN);
    Pump();
    // The caret starts after the old name, so the typed "2" is appended to it.
    EXPECT_EQ(list->GetText(1), L"Beta2");
    // The wparam of MN_EDITEND is the renamed row.
    EXPECT_EQ(Notes().back(), std::pair(MN_EDITEND, 1u));

    dlg.notes.clear();
    list->ShowEdit();
    display->TypeText(L"xx");
    display->PressKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(list->GetText(1), L"Beta2");
    for (const auto& note : Notes()) {
        EXPECT_NE(note.first, MN_EDITEND);
    }

    // Clicking away commits too.
    list->ShowEdit();
    display->TypeText(L"!");
    // Screen point (50, 160) falls on the probe, off the list.
    display->Click(Screen(50, 160));
    Pump();
    EXPECT_EQ(list->GetText(1), L"Beta2!");
}

TEST_F(MListBoxTest, TheWheelScrollsALongList) {
    for (int i = 0; i < 10; ++i) {
        list->AddString(L"More");
    }
    EXPECT_EQ(list->GetVirtualHeight(), 13 * 30);
    display->MoveMouse(Row(0));
    for (int notch = 0; notch < 4; ++notch) {
        // A delta of -120 is one notch down.
        display->Wheel(Row(0), -120);
    }
    Pump();
    const int offset = list->GetScrollOffsetY();
    // The pointer is 15 pixels into the list, so an offset of at least 15 brings the next row
    // under it.
    ASSERT_GE(offset, 15) << "far enough for another row to come under the pointer";
    display->Click(Row(0));
    Pump();
    // The content y under the pointer is 15 + offset, and dividing by 30 gives the row; an offset
    // of 45 gives 60 / 30 = 2.
    EXPECT_EQ(list->GetCurSel(), (15 + offset) / 30) << "the row now under the pointer";
}

TEST(CTextAreaTest, DrawsItsTitleOnItsFill) {
    LumoUI::CTextArea area(nullptr, 1, CRect(0, 0, 120, 30), L"Title", 1, 1);
    EXPECT_STREQ(area.GetClassNameW(), L"CTextArea");
    LumoUI::Bitmap back(120, 30);
    LumoUI::HDC dc(back);
    area.SetFill(RGB(0, 0, 255));
    area.Draw(dc, CRect(0, 0, 120, 30));
    // RGB(0, 0, 255) is stored as opaque ARGB blue near the top-right corner.
    EXPECT_EQ(back.GetPixel(118, 2), 0xFF0000FFu);
    int light = 0;
    for (int x = 0; x < 60; ++x) {
        for (int y = 0; y < 30; ++y) {
            // The blue fill has no green, so only the title's light strokes count here.
            light += (back.GetPixel(x, y) & 0xFF00) > 0x8000 ? 1 : 0;
        }
    }
    EXPECT_GT(light, 5) << "white title on blue";
}

}  // namespace
}  // namespace coretest

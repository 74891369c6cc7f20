// The list of named entries: rows added, found and selected, the notifications of the mouse
// with their row indexes, renaming in place (Enter keeps, Escape cancels, empty and over-long
// names), deleting without a dangling selection or hover, scrolling, and the row pictures.
#include "lumoui/controls/d_list_box.h"

#include <string>

#include "controls/controls_test_support.h"

namespace controlstest {
namespace {

using LumoUI::DListBox;

constexpr UINT kListId = 198;
constexpr int kRow = DListBox::kDefaultRowHeight;  // 32
// The list is 200 pixels wide and exactly four rows high, from y 10 to 138.
constexpr CRect kListRect(10, 10, 210, 10 + 4 * kRow);

class DListBoxTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Both strips fill their frames with kFrameColors, so a probed pixel tells which frame is
        // drawn: the icon has 2 frames of 16x16 and the editor image has 4 frames of 20x20.
        WriteStrip("icon/icon_circle.png", 2, 16, 16);
        WriteStrip("img_edit.png", 4, 20, 20);
        dlg.build = [this](TestDialog& d) {
            // The list sits in a panel (id 50). Control 5 below it, at (10, 160, 100, 190), is the
            // "other control" that the rename test clicks at (50, 170).
            auto* page = d.Add<LumoUI::MPanel>(50, CRect(0, 0, 300, 200), 1);
            list = dynamic_cast<DListBox*>(
                page->CreateControl(L"DListBox", kListId, kListRect, L"", 1, 1));
            d.Add(5, CRect(10, 160, 100, 190));
        };
        hwnd = dlg.Open();
        ASSERT_NE(list, nullptr);
        // Three rows, "Profile 1" to "Profile 3" with data 101 to 103, fill rows 0 to 2. The
        // fourth slot in view stays empty.
        for (int i = 1; i <= 3; ++i) {
            list->AddString((L"Profile " + std::to_wstring(i)).c_str(), 100 + i, 0);
        }
        Pump();
    }

    // A point of the row shown at `row` (0 = the top one in view), on the screen.
    static CPoint RowPoint(int row, int x = 100) {
        return Screen(kListRect.left + x, kListRect.top + row * kRow + kRow / 2);
    }

    // Keeps each note's code and its wparam, the row index, and drops position and text changes.
    // It clears dlg.notes, so the next call sees only later notes.
    std::vector<std::pair<UINT, int>> TakeNotes() {
        std::vector<std::pair<UINT, int>> notes;
        for (const auto& n : dlg.notes) {
            if (n.id == kListId && n.code != MN_POSCHANGED && n.code != MN_TEXTCHANGED) {
                notes.emplace_back(n.code, static_cast<int>(n.wparam));
            }
        }
        dlg.notes.clear();
        return notes;
    }

    // Selects row `row` with the mouse and starts renaming it.
    void StartRename(int row) {
        display->Click(RowPoint(row));
        Pump();
        // The editor opens only when renaming has been enabled and a row is selected.
        list->ShowEdit();
        Pump();
    }
    void Erase(int count) {
        for (int i = 0; i < count; ++i) {
            display->PressKey(VK_BACK);
        }
    }

    TestDialog dlg;
    HWND hwnd = nullptr;
    DListBox* list = nullptr;
};

TEST_F(DListBoxTest, RowsAreAddedFoundAndSelected) {
    // Three rows already exist, so the new one is index 3.
    EXPECT_EQ(list->AddString(L"Data zero", 0), 3);
    EXPECT_EQ(list->GetItemData(3), 0);
    EXPECT_EQ(list->InsertString(0, L"First", 0, 7), 4) << "the index of the last row";
    EXPECT_EQ(list->GetItemText(0), L"First");
    // With five rows, only -1 appends. Positions 5 and -2 are rejected with -1.
    EXPECT_EQ(list->InsertString(5, L"x", 0, 0), -1);
    EXPECT_EQ(list->InsertString(-2, L"x", 0, 0), -1);
    EXPECT_EQ(list->InsertString(-1, L"Last", 0, 9), 5);
    EXPECT_EQ(list->AddItem(L"Item", 11), 6);

    EXPECT_EQ(list->FindString(L"Profile 2"), 2);
    EXPECT_EQ(list->FindString(L"profile 2"), -1) << "exact match";
    EXPECT_EQ(list->FindItemData(103), 3);
    EXPECT_EQ(list->SetCurData(102), 2);
    EXPECT_EQ(list->GetCurData(), 102);
    EXPECT_EQ(list->SetCurData(555), -1);
    EXPECT_EQ(list->GetCurSel(), 2) << "an unknown value keeps the selection";
    // Index 7 is past the last row (6), so it returns 0. Index -1 clears the selection and returns
    // 1, after which the current data reads 0.
    EXPECT_EQ(list->SetCurSel(7), 0);
    EXPECT_EQ(list->SetCurSel(-1), 1);
    EXPECT_EQ(list->GetCurData(), 0);
    EXPECT_EQ(list->GetItemData(99), 0);
    EXPECT_EQ(list->GetItemText(99), L"");
    EXPECT_EQ(list->SetItemData(6, 12), 1);
    EXPECT_EQ(list->SetItemData(7, 12), 0);
    EXPECT_EQ(list->ModifyItemString(6, L"Renamed"), 1);
    EXPECT_EQ(list->GetItemText(6), L"Renamed");
    EXPECT_EQ(list->ModifyItemString(7, L"x"), 0);
    EXPECT_TRUE(list->GetItemRect(0).IsRectEmpty());

    // An insertion before the selected row keeps that row selected.
    list->SetCurSel(2);
    list->InsertString(1, L"Before", 0, 0);
    EXPECT_EQ(list->GetItemText(list->GetCurSel()), L"Profile 2");
}

TEST_F(DListBoxTest, AddStringScrollsToTheEndAndAddItemToTheTop) {
    EXPECT_FALSE(list->GetScrollVertical()->IsVisible());
    for (int i = 4; i <= 8; ++i) {
        list->AddString((L"Profile " + std::to_wstring(i)).c_str(), 100 + i, 0);
    }
    LumoUI::MScroll* bar = list->GetScrollVertical();
    EXPECT_TRUE(bar->IsVisible());
    // Eight rows of 32 pixels give a range of 256. Four rows are in view, so the end is an offset
    // of 4 * 32 = 128.
    EXPECT_EQ(bar->GetScrollMaxRange(), 8 * kRow);
    EXPECT_EQ(list->GetScrollOffsetY(), 4 * kRow);
    display->Click(RowPoint(3));
    Pump();
    // With an offset of four rows, the fourth row in view is row 4 + 3 = 7.
    EXPECT_EQ(list->GetCurSel(), 7);
    list->AddItem(L"Macro", 1);
    EXPECT_EQ(list->GetScrollOffsetY(), 0);
    EXPECT_EQ(list->DeleteAllItems(), 1);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(bar->GetScrollMaxRange(), 0);
}

TEST_F(DListBoxTest, MouseNotificationsCarryTheRowUnderThePointer) {
    // The left click selects row 1. The right clicks report the row under the pointer, or -1 over
    // the empty fourth slot. By the end the selection is -1, and the left click on no row sends
    // nothing.
    display->Click(RowPoint(1));
    Pump();
    display->Click(RowPoint(2), LumoUI::MouseButton::kRight);
    Pump();
    display->Click(RowPoint(3), LumoUI::MouseButton::kRight);  // below the rows
    Pump();
    EXPECT_EQ(list->GetCurSel(), -1);
    display->Click(RowPoint(3));  // no row: nothing
    Pump();
    EXPECT_EQ(TakeNotes(), (std::vector<std::pair<UINT, int>>{
                               {MN_PRESSED, 1}, {MN_CLICKED, 1}, {MN_RCLICK, 2}, {MN_RCLICK, -1}}));

    // After reordering, the rows report where they are now.
    list->SwapItem(0, 2);
    // After the swap, the update lets the list show the new order before the click: row 0 now
    // holds "Profile 3".
    list->UpdateControl(1, 0);
    display->Click(RowPoint(0));
    Pump();
    EXPECT_EQ(list->GetItemText(list->GetCurSel()), L"Profile 3");
    EXPECT_EQ(TakeNotes(), (std::vector<std::pair<UINT, int>>{{MN_PRESSED, 0}, {MN_CLICKED, 0}}));

    // A disabled list ignores the click: the selection stays 0 and nothing is reported.
    list->SetEnabled(0);
    display->Click(RowPoint(1));
    Pump();
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_TRUE(TakeNotes().empty());
}

TEST_F(DListBoxTest, RenamingInPlace) {
    list->SetCurSel(0);
    list->ShowEdit();
    EXPECT_EQ(list->GetEditor(), nullptr) << "renaming is off until the page turns it on";
    // Renaming is enabled here, but clearing the selection still keeps the editor closed.
    list->EnableShowEdit(1);
    list->SetCurSel(-1);
    list->ShowEdit();
    EXPECT_EQ(list->GetEditor(), nullptr) << "no selected row";

    // Each case renames row 1, "Profile 2". Case 3 erases the x and types it again, so the text is
    // unchanged and nothing is reported. Case 4 erases all ten characters. Case 5 keeps only the
    // first 10 of 16 typed characters.
    const struct {
        int erase;
        const wchar_t* typed;
        UINT last;
        const wchar_t* name;
        bool reported;
    } cases[] = {
        {0, L"x", VK_RETURN, L"Profile 2x", true},
        {0, L"yz", VK_ESCAPE, L"Profile 2x", false},               // cancelled
        {1, L"x", VK_RETURN, L"Profile 2x", false},                // the same text again
        {20, L"", VK_RETURN, L"", true},                           // empty: stored and reported
        {0, L"Abcdefghijklmnop", VK_RETURN, L"Abcdefghij", true},  // ten characters at most
    };
    for (const auto& c : cases) {
        StartRename(1);
        ASSERT_NE(list->GetEditor(), nullptr);
        // Opening the editor gives it the keyboard focus, so typed keys go into it.
        EXPECT_EQ(GetFocus(), list->GetEditor()->GetSafeHwnd());
        Erase(c.erase);
        display->TypeText(c.typed);
        display->PressKey(c.last);
        Pump();
        EXPECT_EQ(list->GetItemText(1), c.name) << WideToUtf8(c.typed);
        const auto notes = TakeNotes();
        // The click that starts the rename sends press and click notes first, so only the last
        // note shows whether the rename was reported.
        const bool reported = !notes.empty() && notes.back() == std::pair(MN_EDITEND, 1);
        EXPECT_EQ(reported, c.reported) << WideToUtf8(c.typed);
        EXPECT_EQ(list->GetEditItem(), -1);
    }

    // A name longer than the editor takes, shortened but still too long, keeps the old name.
    list->ModifyItemString(2, L"A name far too long");
    StartRename(2);
    Erase(3);
    display->PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(list->GetItemText(2), L"A name far too long");
    list->SetEditLimit(30);
    StartRename(2);
    Erase(5);
    display->PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(list->GetItemText(2), L"A name far too");
    EXPECT_EQ(TakeNotes().back(), std::pair(MN_EDITEND, 2));
}

TEST_F(DListBoxTest, APressOnTheRenamedRowKeepsEditingAndAnotherRowCommitsFirst) {
    list->EnableShowEdit(1);
    StartRename(0);
    display->TypeText(L"!");
    // x 25 is in the icon column beside the editor: the press is reported for row 0, and editing
    // goes on.
    display->Click(RowPoint(0, 25));  // its icon, beside the editor
    Pump();
    EXPECT_EQ(list->GetEditItem(), 0);
    EXPECT_TRUE(list->GetEditor()->IsEditVisible());
    display->Click(RowPoint(2));
    Pump();
    EXPECT_EQ(list->GetItemText(0), L"Profile 1!");
    EXPECT_EQ(list->GetCurSel(), 2);
    // The rename is reported while its row is still the selection, before the press.
    EXPECT_EQ(TakeNotes(), (std::vector<std::pair<UINT, int>>{{MN_PRESSED, 0},
                                                              {MN_CLICKED, 0},
                                                              {MN_PRESSED, 0},
                                                              {MN_CLICKED, 0},
                                                              {MN_EDITEND, 0},
                                                              {MN_PRESSED, 2},
                                                              {MN_CLICKED, 2}}));
    // Clicking another control commits too.
    list->ShowEdit();
    Pump();
    display->TypeText(L"?");
    display->Click(Screen(50, 170));
    Pump();
    EXPECT_EQ(list->GetItemText(2), L"Profile 3?");
}

TEST_F(DListBoxTest, DeletingLeavesNoSelectionHoverOrEdit) {
    // With rows 0 to 2, index 3 is rejected with 0.
    EXPECT_EQ(list->DeleteItem(3), 0);
    display->MoveMouse(RowPoint(2));
    display->Click(RowPoint(2));
    Pump();
    EXPECT_EQ(list->GetHoverItem(), 2);
    EXPECT_EQ(list->DeleteItem(2), 1);
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(list->GetHoverItem(), -1);
    EXPECT_EQ(list->GetCurData(), 0);

    list->EnableShowEdit(1);
    StartRename(1);
    display->TypeText(L"x");
    // The row being renamed is deleted before Enter, so nothing is stored or reported, and row 0
    // is left untouched.
    list->DeleteItem(1);
    display->PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0), L"Profile 1");
    for (const auto& note : TakeNotes()) {
        EXPECT_NE(note.first, MN_EDITEND);
    }
}

TEST_F(DListBoxTest, TheWheelAndEnsureVisibleBringARowUnderThePointer) {
    for (int i = 4; i <= 40; ++i) {
        list->AddString((L"Profile " + std::to_wstring(i)).c_str(), 100 + i, 0);
    }
    LumoUI::MScroll* bar = list->GetScrollVertical();
    bar->SetScrollCurrentPos(0);
    list->UpdateControl(1, 0);
    display->MoveMouse(RowPoint(0));
    display->Wheel(RowPoint(0), -120);
    Pump();
    // One wheel notch of -120 scrolls 100 pixels down.
    EXPECT_EQ(bar->GetScrollCurrentPos(), 100);
    // The pointer is at half a row, 16 pixels, so it is over row (16 + 100) / 32 = 3. The hover
    // follows the scroll without the mouse moving.
    const int under = (kRow / 2 + list->GetScrollOffsetY()) / kRow;
    EXPECT_EQ(list->GetHoverItem(), under);
    display->Click(RowPoint(0));
    Pump();
    EXPECT_EQ(list->GetCurSel(), under);

    // It returns 1 when it has to scroll and 0 when the row is already in view, which here places
    // row 30 in the bottom slot.
    EXPECT_EQ(list->EnsureVisible(30), 1);
    EXPECT_EQ(list->EnsureVisible(30), 0);
    display->Click(RowPoint(3));
    Pump();
    EXPECT_EQ(list->GetCurSel(), 30);
    // Row 30 is "Profile 31", added with data 100 + 31.
    EXPECT_EQ(list->GetItemData(30), 131);
}

TEST_F(DListBoxTest, RowsShowTheirIconFrameHighlightAndTheEditorFrame) {
    // The doubled slash is accepted. The 2 is passed both here and to the editor image. A missing
    // file returns 0.
    ASSERT_EQ(list->SetImage(L"icon//icon_circle.png", 2), 1);
    ASSERT_EQ(list->SetEditImage(L"img_edit.png", 2), 1);
    EXPECT_EQ(list->SetImage(L"icon/missing.png", 2), 0);
    list->SetCurSel(1);
    LumoUI::HeadlessImage shown = Shown(hwnd);
    const auto iconCentre = [&](int row) {
        return shown.Color(kListRect.left + DListBox::kIconColumn / 2,
                           kListRect.top + row * kRow + kRow / 2);
    };
    EXPECT_TRUE(SameColor(iconCentre(0), kFrameColors[0]));
    EXPECT_TRUE(SameColor(iconCentre(1), kFrameColors[1])) << "the selected row's frame";
    // Three pixels into the selected row shows the highlight colour, while the same pixel in row 0
    // shows the background.
    EXPECT_TRUE(SameColor(shown.Color(kListRect.left + 3, kListRect.top + kRow + 2), 0xFF10A8FD));
    EXPECT_TRUE(SameColor(shown.Color(kListRect.left + 3, kListRect.top + 2), kBackground));
    EXPECT_FALSE(Ink(shown,
                     CRect(kListRect.left + DListBox::kIconColumn, kListRect.top + 2,
                           kListRect.right, kListRect.top + kRow - 2),
                     kBackground)
                     .IsRectEmpty())
        << "the name";

    // While a row is renamed, its frame stands behind the editor in place of the highlight.
    list->EnableShowEdit(1);
    list->ShowEdit();
    shown = Shown(hwnd);
    // x 48, in the middle of the renamed row, now shows the colour of frame 1, and the highlight
    // pixel shows the background.
    EXPECT_TRUE(SameColor(shown.Color(kListRect.left + 48, kListRect.top + kRow + kRow / 2),
                          kFrameColors[1]));
    EXPECT_TRUE(SameColor(shown.Color(kListRect.left + 3, kListRect.top + kRow + 2), kBackground));
}

}  // namespace
}  // namespace controlstest

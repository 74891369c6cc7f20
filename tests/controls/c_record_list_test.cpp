// The macro event list: rows appended, selected, reordered and deleted, delays edited in place
// (Enter keeps, Escape cancels, a cleared cell stores 10, out-of-range values are clamped),
// scrolling with only the rows in view laid out, and what the rows look like.
#include "lumoui/controls/c_record_list.h"

#include <string>

#include "controls/controls_test_support.h"
#include "lumoui/gfx/text_layout.h"

namespace controlstest {
namespace {

using LumoUI::CRecordList;
using LumoUI::RecordItem;

constexpr UINT kListId = 236;
constexpr int kRow = CRecordList::kDefaultRowHeight;  // 41
// The list in the dialog's client pixels: three rows high, room for the three columns.
constexpr CRect kListRect(10, 10, 460, 10 + 3 * kRow);

class CRecordListTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        dlg.build = [this](TestDialog& d) {
            auto* page = d.Add<LumoUI::MPanel>(50, CRect(0, 0, 600, 300), 1);
            list = dynamic_cast<CRecordList*>(
                page->CreateControl(L"CRecordList", kListId, kListRect, L"", 1, 1));
            other = d.Add(5, CRect(10, 250, 100, 280));
        };
        hwnd = dlg.Create(nullptr, L"Test dialog", WS_POPUP | WS_VISIBLE, 0,
                          CRect(100, 100, 700, 400));
        Pump();
        ASSERT_NE(list, nullptr);
    }

    void AddRows(int count, int delay = 100) {
        for (int i = 0; i < count; ++i) {
            list->AddString(L"Key " + std::to_wstring(i), i % 2 == 0 ? 2 : 3, 65 + i, delay);
        }
        Pump();
    }

    // A point of row `row` as shown now (0 = the top row in view), in column x, on the screen.
    static CPoint RowPoint(int row, int x = 80) {
        return Screen(kListRect.left + x, kListRect.top + row * kRow + kRow / 2);
    }
    static CPoint DelayCell(int row) { return RowPoint(row, 360); }

    // (code, wparam) of the list's notifications since the last call.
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

    std::vector<int> Delays() {
        std::vector<int> delays;
        for (const RecordItem* row : list->GetRecordItems()) {
            delays.push_back(row->delay);
        }
        return delays;
    }

    void EditDelay(int shownRow, const std::wstring& keys, UINT last) {
        display->Click(DelayCell(shownRow));
        Pump();
        for (int i = 0; i < 6; ++i) {
            display->PressKey(VK_BACK);
        }
        display->TypeText(keys);
        display->PressKey(last);
        Pump();
    }

    TestDialog dlg;
    HWND hwnd = nullptr;
    CRecordList* list = nullptr;
    coretest::Probe* other = nullptr;
};

TEST_F(CRecordListTest, AppendingShowsTheBarAndKeepsTheNewestRowInView) {
    EXPECT_FALSE(list->UpdateDelayTime(40)) << "nothing to patch in an empty list";
    AddRows(3);
    EXPECT_FALSE(list->GetScrollVertical()->IsVisible()) << "three rows fit";
    AddRows(2);
    EXPECT_TRUE(list->GetScrollVertical()->IsVisible());
    EXPECT_EQ(list->GetScrollVertical()->GetScrollMaxRange(), 5 * kRow);
    EXPECT_EQ(list->GetScrollVertical()->GetScrollCurrentPos(), 5 * kRow);
    EXPECT_TRUE(list->UpdateDelayTime(40));
    EXPECT_EQ(Delays().back(), 40);

    // The newest row is the lowest one shown.
    display->Click(RowPoint(2));
    Pump();
    EXPECT_EQ(list->GetCurSel(), 4);
    EXPECT_EQ(TakeNotes(), (std::vector<std::pair<UINT, int>>{{MN_PRESSED, 4}}));
}

TEST_F(CRecordListTest, PressesAndRightClicksReportTheRowUnderThePointer) {
    AddRows(2);
    display->Click(RowPoint(1));
    Pump();
    EXPECT_EQ(list->GetCurSel(), 1);
    display->Click(RowPoint(2));  // below the rows
    Pump();
    EXPECT_EQ(list->GetCurSel(), -1);
    display->Click(RowPoint(0), LumoUI::MouseButton::kRight);
    Pump();
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(TakeNotes(), (std::vector<std::pair<UINT, int>>{
                               {MN_PRESSED, 1}, {MN_PRESSED, -1}, {MN_RCLICK, 0}}));

    list->SetEnabled(0);
    display->Click(RowPoint(1));
    Pump();
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_TRUE(TakeNotes().empty()) << "a disabled list takes the press and reports nothing";

    EXPECT_EQ(list->SetCurSel(2), 0);
    EXPECT_EQ(list->SetCurSel(-2), 0);
    EXPECT_EQ(list->SetCurSel(0), 1);
    EXPECT_EQ(list->SetCurSel(-1), 1);
    EXPECT_EQ(list->GetCurSel(), -1);
}

TEST_F(CRecordListTest, DelaysAreEditedInPlace) {
    AddRows(2, 100);
    const struct {
        const wchar_t* typed;
        UINT last;
        int delay;
        bool reported;
    } cases[] = {
        {L"250", VK_RETURN, 250, true},
        {L"", VK_RETURN, CRecordList::kEmptyDelay, true},      // a cleared cell
        {L"99999", VK_RETURN, CRecordList::kMaxDelay, true},   // clamped
        {L"31000", VK_RETURN, CRecordList::kMaxDelay, false},  // the same value again
        {L"7", VK_ESCAPE, CRecordList::kMaxDelay, false},      // cancelled
        {L"4x2", VK_RETURN, 42, true},                         // digits only
        {L"123456", VK_RETURN, 12345, true},                   // five digits at most
    };
    for (const auto& c : cases) {
        EditDelay(1, c.typed, c.last);
        EXPECT_EQ(Delays(), (std::vector<int>{100, c.delay})) << WideToUtf8(c.typed);
        const auto notes = TakeNotes();
        const bool reported = !notes.empty() && notes.back() == std::pair(MN_EDITEND, 1);
        EXPECT_EQ(reported, c.reported) << WideToUtf8(c.typed);
        EXPECT_EQ(list->GetEditItem(), -1);
        EXPECT_FALSE(list->GetEditor()->IsEditVisible());
    }
    EXPECT_EQ(dlg.notes.size(), 0u);

    // The editor lies over the delay cell of its row.
    display->Click(DelayCell(0));
    Pump();
    CRect place;
    GetWindowRect(list->GetEditor()->GetSafeHwnd(), &place);
    EXPECT_EQ(place.left, Screen(kListRect.left + CRecordList::kDelayLeft, 0).x);
    EXPECT_EQ(place.right, Screen(kListRect.left + CRecordList::kDelayRight, 0).x);
    EXPECT_GT(place.top, RowPoint(0).y - kRow / 2);
    EXPECT_LT(place.bottom, RowPoint(0).y + kRow / 2);
}

TEST_F(CRecordListTest, AClickInTheEditedRowKeepsEditingAndAnotherRowCommits) {
    AddRows(3, 100);
    display->Click(DelayCell(0));
    Pump();
    display->TypeText(L"5");      // 1005
    display->Click(RowPoint(0));  // the same row's name
    Pump();
    EXPECT_EQ(list->GetEditItem(), 0);
    EXPECT_TRUE(list->GetEditor()->IsEditVisible());
    display->Click(DelayCell(0));  // its cell again: what was typed stays
    Pump();
    display->TypeText(L"0");       // 10050
    display->Click(DelayCell(2));  // another row's cell: the first edit is kept, a new one opens
    Pump();
    EXPECT_EQ(Delays(), (std::vector<int>{10050, 100, 100}));
    EXPECT_EQ(list->GetEditItem(), 2);
    display->TypeText(L"1");
    display->Click(RowPoint(1));  // another row's name
    Pump();
    EXPECT_EQ(list->GetEditItem(), -1);
    EXPECT_EQ(Delays(), (std::vector<int>{10050, 100, 1001}));
    display->Click(DelayCell(1));
    Pump();
    display->TypeText(L"9");
    display->Click(Screen(50, 260));  // another control: the list loses the focus
    Pump();
    EXPECT_EQ(Delays(), (std::vector<int>{10050, 1009, 1001}));
    // The second click in the cell met the editor, not the list.
    EXPECT_EQ(TakeNotes(), (std::vector<std::pair<UINT, int>>{{MN_PRESSED, 0},
                                                              {MN_PRESSED, 0},
                                                              {MN_EDITEND, 0},
                                                              {MN_PRESSED, 2},
                                                              {MN_EDITEND, 2},
                                                              {MN_PRESSED, 1},
                                                              {MN_PRESSED, 1},
                                                              {MN_EDITEND, 1}}));
}

TEST_F(CRecordListTest, ReorderedRowsReportTheirNewIndexes) {
    AddRows(3, 100);
    // Move the first row down, as the page's button does.
    list->SetCurSel(0);
    list->SwapItem(0, 1);
    list->SetCurSel(1);
    list->UpdateControl(1, 0);
    list->SwapItem(1, 1);
    list->SwapItem(1, 3);
    const auto items = list->GetRecordItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->text, L"Key 1");
    EXPECT_EQ(items[1]->text, L"Key 0");

    EditDelay(1, L"300", VK_RETURN);
    EXPECT_EQ(list->GetRecordItems()[1]->text, L"Key 0");
    EXPECT_EQ(Delays(), (std::vector<int>{100, 300, 100}));
    EXPECT_EQ(TakeNotes().back(), std::pair(MN_EDITEND, 1));

    // An edit that is open while its row moves stays with its event.
    display->Click(DelayCell(0));
    Pump();
    display->TypeText(L"7");
    list->SwapItem(0, 2);
    display->PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(list->GetRecordItems()[2]->text, L"Key 1");
    EXPECT_EQ(Delays(), (std::vector<int>{100, 300, 1007}));
    EXPECT_EQ(TakeNotes().back(), std::pair(MN_EDITEND, 2));
}

TEST_F(CRecordListTest, DeletingLeavesNoSelectionHoverOrEditBehind) {
    AddRows(3, 100);
    EXPECT_EQ(list->DeleteItem(3), 0);
    EXPECT_EQ(list->DeleteItem(-1), 0);
    EXPECT_EQ(list->GetItemCount(), 3);

    // The last row, hovered and selected.
    display->MoveMouse(RowPoint(2));
    display->Click(RowPoint(2));
    Pump();
    EXPECT_EQ(list->GetHoverItem(), 2);
    EXPECT_EQ(list->DeleteItem(2), 1);
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(list->GetHoverItem(), -1);
    EXPECT_EQ(list->GetItemCount(), 2);

    // A row being edited: its edit goes with it and nothing is reported later.
    display->Click(DelayCell(1));
    Pump();
    display->TypeText(L"5");
    EXPECT_EQ(list->DeleteItem(1), 1);
    EXPECT_FALSE(list->GetEditor()->IsEditVisible());
    display->Click(Screen(50, 260));
    Pump();
    EXPECT_EQ(Delays(), (std::vector<int>{100}));

    // An edit of a later row follows it when an earlier row goes.
    AddRows(2, 100);
    display->Click(DelayCell(2));
    Pump();
    display->TypeText(L"5");
    list->DeleteItem(0);
    display->PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(Delays(), (std::vector<int>{100, 1005}));
    EXPECT_EQ(TakeNotes().back(), std::pair(MN_EDITEND, 1));

    display->MoveMouse(RowPoint(0));
    Pump();
    list->SetCurSel(1);
    EXPECT_EQ(list->DeleteAllItems(), 1);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(list->GetHoverItem(), -1);
    EXPECT_FALSE(list->GetScrollVertical()->IsVisible());
    Pump();
    for (const auto& note : TakeNotes()) {
        EXPECT_NE(note.first, MN_EDITEND);
    }
}

TEST_F(CRecordListTest, TheWheelAndEnsureVisibleScrollToARow) {
    AddRows(50);
    LumoUI::MScroll* bar = list->GetScrollVertical();
    bar->SetScrollCurrentPos(0);
    list->UpdateControl(1, 0);
    display->MoveMouse(RowPoint(0));
    display->Wheel(RowPoint(0), -120);  // one notch down: 10 steps of 10
    Pump();
    EXPECT_EQ(bar->GetScrollCurrentPos(), 100);
    EXPECT_EQ(list->GetScrollOffsetY(), (50 * kRow - 3 * kRow) * 100 / (50 * kRow));
    // The row that came under the resting pointer is hovered and pressed.
    const int under = (kRow / 2 + list->GetScrollOffsetY()) / kRow;
    EXPECT_EQ(list->GetHoverItem(), under);
    display->Click(RowPoint(0));
    Pump();
    EXPECT_EQ(list->GetCurSel(), under);

    // An edit in progress ends when the list scrolls.
    display->Click(DelayCell(1));
    Pump();
    display->TypeText(L"1");
    const int edited = list->GetEditItem();
    display->Wheel(RowPoint(0), 120);
    Pump();
    EXPECT_EQ(list->GetEditItem(), -1);
    EXPECT_EQ(list->GetRecordItems()[static_cast<size_t>(edited)]->delay, 1001);

    for (const int target : {40, 49, 0, 20}) {
        list->EnsureVisible(target);
        Pump();
        const int offset = list->GetScrollOffsetY();
        EXPECT_LE(offset, target * kRow) << target;
        EXPECT_GE(offset + 3 * kRow, (target + 1) * kRow) << target;
    }
    // Coming from above, row 20 is the lowest one shown.
    EXPECT_EQ(list->EnsureVisible(19), 0) << "in view already";
    display->Click(RowPoint(2));
    Pump();
    EXPECT_EQ(list->GetCurSel(), 20);
}

TEST_F(CRecordListTest, APressOnTheBarsTrackPagesAndThePositionReachesTheParent) {
    AddRows(50);
    LumoUI::MScroll* bar = list->GetScrollVertical();
    bar->SetScrollCurrentPos(0);
    list->UpdateControl(1, 0);
    Pump();
    dlg.notes.clear();
    display->Click(Screen(kListRect.right - 3, kListRect.bottom - 5));
    Pump();
    EXPECT_GT(bar->GetScrollCurrentPos(), 0);
    bool passedOn = false;
    for (const auto& n : dlg.notes) {
        passedOn = passedOn || (n.id == 1 && n.code == MN_POSCHANGED &&
                                static_cast<int>(n.wparam) == bar->GetScrollCurrentPos());
    }
    EXPECT_TRUE(passedOn);
    EXPECT_EQ(list->GetCurSel(), -1) << "a press on the bar selects no row";
    // The rows now in view answer the pointer.
    display->Click(RowPoint(0));
    Pump();
    EXPECT_EQ(list->GetCurSel(), (kRow / 2 + list->GetScrollOffsetY()) / kRow);
}

TEST_F(CRecordListTest, OnlyTheRowsInViewAreLaidOut) {
    AddRows(2000);
    const auto items = list->GetRecordItems();
    EXPECT_TRUE(items.front()->rect.IsRectEmpty()) << "never in view, never laid out";
    EXPECT_FALSE(items.back()->rect.IsRectEmpty());
    LumoUI::MScroll* bar = list->GetScrollVertical();
    const uint64_t before = LumoUI::TextLayoutCount();
    bar->SetScrollCurrentPos(bar->GetScrollMaxRange() / 2);
    list->UpdateControl(1, 0);
    Pump();
    EXPECT_LE(LumoUI::TextLayoutCount() - before, 4u * 3u) << "three texts for each of 4 rows";
    EXPECT_FALSE(items[1000]->rect.IsRectEmpty());

    // A position at the very end of a long list does not overflow the offset.
    bar->SetScrollFinalPos();
    EXPECT_EQ(list->GetScrollOffsetY(), 2000 * kRow - 3 * kRow);
}

TEST_F(CRecordListTest, RowsShowTheirColumnsAndTheSelectionOutline) {
    list->AddString(L"A", 2, 65, 120);
    list->AddString(L"B", 1, 66, 0);  // a type without a name: an empty second column
    list->SetCurSel(0);
    const LumoUI::HeadlessImage shown = Shown(hwnd);
    const auto column = [&](int row, int left, int right) {
        return Ink(shown,
                   CRect(kListRect.left + left + 2, kListRect.top + row * kRow + 2,
                         kListRect.left + right - 2, kListRect.top + (row + 1) * kRow - 2),
                   kBackground);
    };
    EXPECT_FALSE(column(0, 0, 160).IsRectEmpty());
    EXPECT_FALSE(column(0, 180, 280).IsRectEmpty()) << "Key Down";
    EXPECT_FALSE(column(0, 300, 420).IsRectEmpty());
    EXPECT_TRUE(column(1, 180, 280).IsRectEmpty());
    // The outline of the selected row, in the selection colour, and none around the other.
    EXPECT_TRUE(SameColor(shown.Color(kListRect.left + 200, kListRect.top), 0xFF10A8FD));
    EXPECT_TRUE(SameColor(shown.Color(kListRect.left, kListRect.top + 20), 0xFF10A8FD));
    EXPECT_TRUE(SameColor(shown.Color(kListRect.left + 200, kListRect.top + kRow - 1), 0xFF10A8FD));
    EXPECT_TRUE(SameColor(shown.Color(kListRect.left + 200, kListRect.top + kRow), kBackground));
}

}  // namespace
}  // namespace controlstest

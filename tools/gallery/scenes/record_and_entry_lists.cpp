// The macro event list and the list of named entries: empty, a few rows with the hover and
// the selection, a long list scrolled, and a row being edited in place.
#include <memory>
#include <string>

#include "lumoui/controls/c_record_list.h"
#include "lumoui/controls/d_list_box.h"
#include "scene.h"

using namespace LumoUI;

namespace {

// FillEvents cycles through these seven names, two events per name.
const wchar_t* const kKeys[] = {L"Shift", L"A", L"Space", L"Ctrl", L"F5", L"Enter", L"Num 7"};

void FillEvents(CRecordList* list, int count) {
    for (int i = 0; i < count; ++i) {
        // Even events are key downs and odd ones are key ups, both using the name (i / 2) % 7, so
        // events 0 and 1 are Shift and events 2 and 3 are A. The last value is 85 for a down and
        // 120 + 10 * i for an up; for example event 3 gets 150.
        list->AddString(kKeys[(i / 2) % 7], i % 2 == 0 ? RecordItem::kKeyDown : RecordItem::kKeyUp,
                        65 + i, i % 2 == 0 ? 85 : 120 + 10 * i);
    }
}

}  // namespace

GALLERY_SCENE(record_list, 960, 500) {
    // Two cells a row, each titled: three rows and a bit of a fourth show.
    constexpr int kWidth = 430;
    constexpr int kHeight = 150;
    const wchar_t* titles[] = {L"Empty", L"A few events, hover and selection",
                               L"2,000 events, scrolled", L"Editing a delay"};
    CRecordList* lists[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Cells alternate left and right, then move down: i = 1 starts at kMargin + 470, and i = 2
        // starts at kContentTop + 210.
        const int x = gallery::SceneWindow::kMargin + (i % 2) * (kWidth + 40);
        const int y = gallery::SceneWindow::kContentTop + (i / 2) * (kHeight + 60);
        scene.Caption(CRect(x, y, x + kWidth, y + 20), titles[i]);
        // Each list starts 28 pixels below its caption's top and is 150 tall.
        lists[i] = scene.Adopt(std::make_unique<CRecordList>(
            &scene, scene.TakeId(), CRect(x, y + 28, x + kWidth, y + 28 + kHeight), 1));
    }
    FillEvents(lists[1], 3);
    // The scroll position is set to the top before selecting, so row 0 is both selected and
    // visible.
    lists[1]->GetScrollVertical()->SetScrollCurrentPos(0);
    lists[1]->SetCurSel(0);
    // The hover point is taken from the list's own rectangle, so it stays in place if the cell
    // moves.
    scene.Hover(lists[1],
                CPoint(lists[1]->GetRect().left + 100, lists[1]->GetRect().top + 41 + 20));
    FillEvents(lists[2], 2000);
    lists[2]->GetScrollVertical()->SetScrollCurrentPos(
        lists[2]->GetScrollVertical()->GetScrollMaxRange() / 3);
    // With 2,000 events, the selection is row 667, near the third of the range that is scrolled
    // to.
    lists[2]->SetCurSel(lists[2]->GetItemCount() / 3 + 1);
    FillEvents(lists[3], 4);
    lists[3]->GetScrollVertical()->SetScrollCurrentPos(0);
    CRecordList* editing = lists[3];
    // The row is selected and its editor opened only after the scene is shown.
    scene.AfterShow([editing] {
        editing->SetCurSel(1);
        editing->ShowEdit();
    });
}

GALLERY_SCENE(entry_list, 900, 300) {
    const gallery::Grid grid = scene.Columns(
        {L"Empty", L"Hover and selection", L"Long list, scrolled", L"Renaming"}, 200, 200);
    DListBox* lists[4] = {};
    for (int column = 0; column < 4; ++column) {
        lists[column] = scene.Adopt(
            std::make_unique<DListBox>(&scene, scene.TakeId(), grid.Cell(column, 0), 1));
        lists[column]->SetImage(L"icon//icon_circle.png", 2);
        lists[column]->SetEditImage(L"img_edit.png", 4);
        lists[column]->EnableShowEdit(1);
        // The columns hold 0, 4, 30 and 4 rows, so the first list is empty and only the third can
        // scroll.
        const int rows = column == 0 ? 0 : (column == 2 ? 30 : 4);
        for (int i = 0; i < rows; ++i) {
            lists[column]->AddString((L"Profile " + std::to_wstring(i + 1)).c_str(), 100 + i, 0);
        }
    }
    lists[1]->SetCurSel(0);
    // The hover point is 100 across and 80 down in the second column's cell.
    scene.Hover(lists[1], grid.At(1, 0, 100, 32 * 2 + 16));
    lists[2]->GetScrollVertical()->SetScrollCurrentPos(
        lists[2]->GetScrollVertical()->GetScrollMaxRange() / 2);
    // Row 15 of 30 sits in the half-scrolled view.
    lists[2]->SetCurSel(15);
    lists[3]->SetCurSel(1);
    DListBox* renaming = lists[3];
    // The editor opens on row 1, which was selected above, once the scene is shown.
    scene.AfterShow([renaming] { renaming->ShowEdit(); });
}

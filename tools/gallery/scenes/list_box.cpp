// The general list: rows with the hover and selection highlight, a long list scrolled, and a
// row being renamed in place; a titled area beside them.
#include <memory>

#include "lumoui/controls/c_text_area.h"
#include "lumoui/controls/m_list_box.h"
#include "scene.h"

using namespace LumoUI;

GALLERY_SCENE(list_box, 700, 260) {
    const gallery::Grid grid =
        scene.Columns({L"Hover and selection", L"Scrolled", L"Renaming", L"Titled area"}, 150, 150);
    MListBox* lists[3] = {};
    for (int column = 0; column < 3; ++column) {
        lists[column] = scene.Add<MListBox>(L"MListBox", grid.Cell(column, 0));
        if (lists[column] == nullptr) {
            return;
        }
        const int rows = column == 1 ? 12 : 4;
        for (int i = 0; i < rows; ++i) {
            lists[column]->AddString((L"Profile " + std::to_wstring(i + 1)).c_str());
        }
    }
    lists[0]->SetCurSel(1);
    scene.Hover(lists[0], grid.At(0, 0, 40, 75));
    lists[1]->SetCurSel(5);
    lists[1]->GetScrollVertical()->SetScrollCurrentPos(
        lists[1]->GetScrollVertical()->GetScrollMaxRange() / 2);
    lists[2]->SetCurSel(2);
    auto* area = scene.Adopt(
        std::make_unique<CTextArea>(&scene, scene.TakeId(), grid.Cell(3, 0), L"Area title", 1, 1));
    area->SetAlignment(1, 4);
    area->SetFrame(1, Color(0xFF10A8FD));
    MListBox* renaming = lists[2];
    scene.AfterShow([renaming] { renaming->ShowEdit(); });
}

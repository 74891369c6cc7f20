// Combo boxes: closed with a choice, hovered, pressed, disabled and empty; below, one open on
// a long list with its scroll bar, a row highlighted by the keys further down.
#include <string>

#include "lumoui/controls/c_combo_box_list.h"
#include "lumoui/controls/c_combo_box_wnd.h"
#include "lumoui/controls/m_combo_box.h"
#include "scene.h"

using namespace LumoUI;

namespace {

// The box is skinned and filled with entries "Profile 1" to "Profile n", each with data equal to
// its index; the result is null when the scene cannot make the box.
MComboBox* AddBox(gallery::SceneWindow& scene, CRect rect, int items) {
    auto* box = scene.Add<MComboBox>(L"MComboBox", rect);
    if (box == nullptr) {
        return nullptr;
    }
    box->SetImage(L"img_combobox.png", MComboBox::kStates);
    for (int i = 0; i < items; ++i) {
        box->AddItem((L"Profile " + std::to_wstring(i + 1)).c_str(), i);
    }
    return box;
}

}  // namespace

GALLERY_SCENE(combo_box, 920, 420) {
    const gallery::Grid grid =
        scene.Columns({L"Closed", L"Hover", L"Pressed", L"Disabled", L"Empty"}, 160, 38, 40);
    for (int column = 0; column < 5; ++column) {
        // Column 4 gets no entries; that is the "Empty" column.
        MComboBox* box = AddBox(scene, grid.Cell(column, 0), column == 4 ? 0 : 3);
        if (box == nullptr) {
            return;
        }
        if (column < 4) {
            // The disabled box shows the third entry and the others show the first; the empty box
            // gets no selection.
            box->SetCurSel(column == 3 ? 2 : 0);
        }
        if (column == 1) {
            scene.Hover(box);
        } else if (column == 2) {
            scene.Press(box);
        } else if (column == 3) {
            box->SetEnabled(0);
        }
    }
    scene.Caption(CRect(grid.At(0, 1), CSize(400, 20)), L"Open on 40 items, row 12 highlighted");
    MComboBox* open = AddBox(scene, CRect(grid.At(0, 1, 0, 26), CSize(200, 38)), 40);
    if (open == nullptr) {
        return;
    }
    // Index 11 is the twelfth entry, "Profile 12", the row the caption calls 12.
    open->SetCurSel(11);
    scene.AfterShow([&scene, open] {
        // If the list cannot be opened, the scene records a problem and leaves the hover unset.
        if (!open->OpenDropDown()) {
            scene.Problem("the drop-down cannot be made");
            return;
        }
        // A null list skips the hover and leaves the box open.
        if (CComboBoxList* list = open->GetDropDown()->GetList()) {
            list->SetHoverItem(11);
        }
    });
}

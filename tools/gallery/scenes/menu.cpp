// Context menus: plain rows, the hover and pressed looks, checkable rows in every state,
// icons and a separator, a disabled row, an empty title and a title that widens the menu.
#include <string>

#include "lumoui/controls/menu_wnd.h"
#include "lumoui/win/win_api.h"
#include "scene.h"

using namespace LumoUI;

namespace {

// Rows are built by position, as in {L"Checked, disabled", L"", 1, 1, false}: title, icon,
// checkable, check, enabled, separator. The defaults give an enabled text row with no icon and no
// check; the checkable rows here pass check 0 or 1.
struct Row {
    const wchar_t* title;
    const wchar_t* icon = L"";
    int checkable = 0;
    int check = -1;
    bool enabled = true;
    bool separator = false;
};

// A menu shown beside the others without taking the activation, so that all stay open.
MenuWnd* ShowMenu(gallery::SceneWindow& scene, CPoint client, std::initializer_list<Row> rows) {
    auto* menu = new MenuWnd(&scene);  // it deletes itself with its window
    // If Create fails the menu is deleted here and nullptr is returned, so every caller that keeps
    // the menu checks it before use.
    if (!menu->Create(scene.GetSafeHwnd(), scene.ToScreen(client), WM_USER + 100, L"", 30, 200,
                      BackModeFrame)) {
        scene.Problem("a menu window cannot be made");
        delete menu;
        return nullptr;
    }
    // The id is raised before each row, separators included, so the rows get 601, 602, 603 and so
    // on; in the icon menu the separator takes 603 and "Timing" gets 604.
    UINT id = 600;
    for (const Row& row : rows) {
        ++id;
        if (row.separator) {
            menu->AddSeparator(id);
            continue;
        }
        menu->AddMenu(row.title, id, row.icon, row.checkable, row.check);
        if (!row.enabled) {
            // The item is named by its id as text, so the disabled "Delete" row of the icon menu
            // is addressed as "605".
            menu->SetItemEnable(std::to_wstring(id), 0);
        }
    }
    // Each menu is shown without activation, so opening the next one does not close this one.
    menu->ShowWindow(SW_SHOWNOACTIVATE);
    return menu;
}

}  // namespace

GALLERY_SCENE(menu, 1160, 500) {
    const int top = gallery::SceneWindow::kContentTop;
    const wchar_t* const captions[] = {L"Plain", L"Hover", L"Pressed", L"Checkable",
                                       L"Icons and a separator"};
    for (int i = 0; i < 5; ++i) {
        // The captions are 226 apart and 200 wide, so the fifth runs from x 924 to 1124, over the
        // menu placed at 924.
        scene.Caption(CRect(20 + i * 226, top, 220 + i * 226, top + 20), captions[i]);
    }
    scene.Caption(CRect(20, 290, 400, 310), L"Disabled row, empty title");
    scene.Caption(CRect(246, 290, 700, 310), L"A long title widens the menu");
    // The menus need the scene's HWND and screen coordinates, so they are built after the scene is
    // shown.
    scene.AfterShow([&scene, top] {
        const int y = top + 28;
        ShowMenu(scene, {20, y}, {{L"Copy"}, {L"Paste"}, {L"Delete"}, {L"Rename"}});
        MenuWnd* hover = ShowMenu(scene, {246, y}, {{L"Copy"}, {L"Paste"}, {L"Delete"}});
        MenuWnd* pressed = ShowMenu(scene, {472, y}, {{L"Copy"}, {L"Paste"}, {L"Delete"}});
        MenuWnd* checks = ShowMenu(scene, {698, y},
                                   {{L"Unchecked", L"", 1, 0},
                                    {L"Checked", L"", 1, 1},
                                    {L"Checked, hover", L"", 1, 1},
                                    {L"Checked, disabled", L"", 1, 1, false},
                                    {L"Unchecked, disabled", L"", 1, 0, false}});
        MenuWnd* icons = ShowMenu(scene, {924, y},
                                  {{L"Move up", L"btn_record_up.png"},
                                   {L"Move down", L"btn_record_down.png"},
                                   {L"", L"", 0, -1, true, true},
                                   {L"Timing", L"btn_record_time.png"},
                                   {L"Delete", L"btn_record_del.png", 0, -1, false}});
        // The third row has an empty title and no icon, the empty-title case named in the caption.
        ShowMenu(scene, {20, 318}, {{L"Export"}, {L"Import", L"", 0, -1, false}, {L""}});
        ShowMenu(
            scene, {246, 318},
            {{L"Copy"}, {L"Copy the assignment of this key to every profile of the keyboard"}});
        if (hover != nullptr) {
            // Id 602 is the second row, so "Paste" is drawn hovered.
            scene.Hover(hover->GetItem(602));
        }
        if (pressed != nullptr) {
            // The same id in its own menu shows "Paste" pressed.
            scene.Press(pressed->GetItem(602));
        }
        if (checks != nullptr) {
            // Id 603 is the third checkable row, "Checked, hover", which combines the check with
            // the hover look.
            scene.Hover(checks->GetItem(603));
        }
        if (icons != nullptr) {
            // Id 601 is the first row of the icon menu, "Move up".
            scene.Hover(icons->GetItem(601));
        }
    });
}

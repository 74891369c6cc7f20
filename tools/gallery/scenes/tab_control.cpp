// Tab bars: the vertical bar of the main window with a selected, a hovered and a hidden tab
// and one pinned to the bottom, a tab whose picture is missing, and a horizontal bar.
#include "lumoui/controls/m_tab_ctrl.h"
#include "lumoui/controls/m_tab_layout.h"
#include "lumoui/core/c_area.h"
#include "scene.h"

using namespace LumoUI;

GALLERY_SCENE(tab_control, 860, 560) {
    const int top = gallery::SceneWindow::kContentTop;
    scene.Caption(CRect(20, top, 400, top + 20),
                  L"Vertical: selected, hover, normal, hidden, missing picture, pinned");
    auto* bar = scene.Add<MTabCtrl>(L"MTabCtrl", CRect(20, top + 28, 100, 540));
    if (bar == nullptr) {
        return;
    }
    bar->SetTabCtrlWidth(80);
    bar->SetTabCtrlHeight(80);
    bar->SetTabType(TAB_VERTICAL);
    const struct {
        const wchar_t* text;
        const wchar_t* icon;
    } tabs[] = {{L"Home", L"icon/tab_home.png"},       {L"Keys", L"icon/tab_customkey.png"},
                {L"Macros", L"icon/tab_macro.png"},    {L"Light", L"icon/tab_light.png"},
                {L"Missing", L"icon/no_such_tab.png"}, {L"Settings", L"icon/tab_config.png"}};
    UINT id = 0;
    for (const auto& tab : tabs) {
        auto* page = scene.Add<MTabLayout>(L"MTabLayout", CRect(120, top + 28, 420, 540));
        if (page == nullptr) {
            return;
        }
        auto* fill = static_cast<CArea*>(page->CreateArea(
            L"CArea", scene.TakeId(), CRect(130, top + 38, 410, top + 118), L"", 1, 1));
        fill->SetTransparent(60, 60, RGB(16, 168, 253));
        page->CreateControl(L"CArea", scene.TakeId(), CRect(130, top + 130, 410, top + 131), L"", 1,
                            1);
        bar->InsertItem(id++, tab.text, tab.icon, page, 4, 0);
    }
    bar->SetItemWidth(80, 80, 1);
    bar->SetItemHeight(80, 80, 1);
    bar->SetItemVisible(3, 0);
    bar->SetSelectItem(0);
    // The settings tab pinned to the bottom of the bar, as the main window does.
    TabItemInfo* pinned = bar->GetItemInfo(5);
    pinned->rect = CRect(20, 540 - 80, 100, 540);
    bar->UpdateControl(1, 0);
    scene.Caption(CRect(130, top + 140, 410, top + 160), L"The selected tab's page", 12);
    scene.Hover(bar, CPoint(60, top + 28 + 81 + 40));

    scene.Caption(CRect(450, top, 840, top + 20), L"Horizontal: normal, hover, selected");
    auto* across = scene.Add<MTabCtrl>(L"MTabCtrl", CRect(450, top + 28, 840, top + 88));
    if (across == nullptr) {
        return;
    }
    across->SetTabCtrlHeight(60);
    for (const auto& tab : tabs) {
        if (tab.icon != tabs[4].icon) {
            across->InsertItem(id++, tab.text, tab.icon, nullptr, 4, 70);
        }
    }
    across->SetSelectItem(2);
    scene.Hover(across, CPoint(450 + 70 + 35, top + 28 + 30));
}

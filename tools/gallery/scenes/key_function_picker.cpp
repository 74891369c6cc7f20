// The key function picker on a tab page as the custom key page has it: the icon row with its
// descriptions, the marked assignment (A), the button under the mouse (F5) and a pressed icon
// button (Play/Pause).
#include "lumoui/controls/key_func_control.h"
#include "scene.h"

using namespace LumoUI;

GALLERY_SCENE(key_function_picker, 990, 340) {
    const int top = gallery::SceneWindow::kContentTop;
    scene.Caption(CRect(20, top, 960, top + 20),
                  L"Marked: A (the key's assignment); under the mouse: F5; pressed: Play/Pause");
    // Made by containers only, as on the program's tab pages.
    auto* page = scene.Add<MPanel>(L"MTabLayout", CRect(0, top + 30, 990, 340));
    if (page == nullptr) {
        return;
    }
    auto* picker = dynamic_cast<KeyFuncControl*>(page->CreateControl(
        L"KeyFuncControl", scene.TakeId(), CRect(20, top + 40, 969, top + 309), L"", 1, 1));
    if (picker == nullptr) {
        scene.Problem("the container's factory does not make KeyFuncControl");
        return;
    }
    picker->SetImage(L"img_customkey.png", 3);
    picker->InitItemInfo();
    const std::pair<int, const wchar_t*> descriptions[] = {
        {249, L"My computer"}, {242, L"Calculator"},   {240, L"E-mail"},   {232, L"Media player"},
        {238, L"Play/Pause"},  {236, L"Stop"},         {237, L"Previous"}, {239, L"Next"},
        {233, L"Volume down"}, {234, L"Volume up"},    {235, L"Mute"},     {241, L"Home page"},
        {246, L"Refresh"},     {245, L"Stop loading"}, {243, L"Back"},     {244, L"Forward"},
        {248, L"Favourites"},  {247, L"Search"},
    };
    for (const auto& [code, text] : descriptions) {
        picker->SetItemDesc(code, text);
    }
    picker->SetItemCheckByItemData(4, 0, 0);
    int playPause = -1;
    int f5 = -1;
    for (int i = 0; i < picker->GetItemCount(); ++i) {
        playPause = picker->GetItemData(i) == 238 ? i : playPause;
        f5 = picker->GetItemData(i) == 62 ? i : f5;
    }
    const CPoint pressAt = picker->GetItemRect(playPause).CenterPoint();
    picker->OnMouseMove(0, pressAt);
    picker->OnLButtonDown(MK_LBUTTON, pressAt);
    picker->OnLButtonUp(MK_LBUTTON, pressAt);
    picker->OnMouseMove(0, picker->GetItemRect(f5).CenterPoint());
}

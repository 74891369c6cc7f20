// The check box: a click toggles it and notifies MN_CLICKED; Space toggles it while it has the
// focus and notifies MN_CHECKCHANGED with the new check as lparam. SetCheck changes it quietly.
//
//     auto* box = static_cast<CCheckButton*>(
//         dlg.CreateControl(L"CCheckButton", 20, rect, L"Start with the system", 1, 1));
//     box->SetImage(L"btn_checkbox.png", 8);
//     box->SetCheck(1);
#pragma once

#include "lumoui/controls/check_control.h"

namespace LumoUI {

class LUMOUI_API CCheckButton : public CheckControl {
public:
    CCheckButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                 int enabled);

    int OnControlKeyDown(UINT vk, UINT repeat, UINT modifier) override;

    // Checks (any non-zero value) or unchecks an enabled box without notifying; a disabled
    // box keeps its check. The check.
    int SetCheck(int check);

protected:
    void OnClicked() override;
};

}  // namespace LumoUI

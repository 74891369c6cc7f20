/*
 * Keeps the check box's check in check_ and mirrors it in state_. A click flips it and notifies
 * MN_CLICKED. A toggle key flips it through SetCheck and notifies MN_CHECKCHANGED. SetCheck on its
 * own only redraws, and only when the check changed.
 */
#include "lumoui/controls/c_check_button.h"

#include "lumoui/core/control_factory.h"
#include "lumoui/core/notifications.h"

namespace LumoUI {

CCheckButton::CCheckButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                           int enabled)
    : CheckControl(parent, id, rect, title, visible, enabled) {}

int CCheckButton::SetCheck(int check) {
    if (!enabled_) {
        return check_;
    }
    check = check != 0 ? 1 : 0;
    const bool changed = check != check_;
    check_ = check;
    // state_ follows the check: 4 while checked, 0 otherwise.
    state_ = check ? 4 : 0;
    if (changed) {
        UpdateControl(0, 0);
    }
    return check_;
}

void CCheckButton::OnClicked() {
    check_ = check_ ? 0 : 1;
    SendMessageW(MN_CLICKED, 0, 0);
}

int CCheckButton::OnControlKeyDown(UINT vk, UINT, UINT modifier) {
    if (!IsToggleKey(vk, modifier)) {
        return 0;
    }
    SetCheck(!check_);
    // The notification carries check_ as it stands after SetCheck.
    SendMessageW(MN_CHECKCHANGED, 0, check_);
    return 1;
}

LUMOUI_REGISTER_CONTROL(CCheckButton)

}  // namespace LumoUI

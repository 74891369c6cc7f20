/*
 * Implements a radio button on top of CheckControl. Checking it through SetCheck, a click or the
 * toggle key unchecks the other radio buttons with the same group name among its siblings, via
 * ResetGroupCheck. SetControlCheck is the quiet setter used on those others, so clearing them
 * never starts their own group resets. state_ 4 shows the checked look and 0 the unchecked one.
 */
#include "lumoui/controls/c_radio_button.h"

#include "lumoui/controls/siblings.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/notifications.h"

namespace LumoUI {

CRadioButton::CRadioButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                           int enabled)
    : CheckControl(parent, id, rect, title, visible, enabled) {}

const wchar_t* CRadioButton::GetClassNameW() const {
    return L"RadioButton";
}

int CRadioButton::SetCheck(int check) {
    if (!enabled_) {
        return check_;
    }
    // Any nonzero input counts as checked.
    check = check != 0 ? 1 : 0;
    const bool changed = check != check_;
    check_ = check;
    // state_ follows the check even when nothing changed.
    state_ = check ? 4 : 0;
    if (changed) {
        ResetGroupCheck();
        UpdateControl(0, 0);
    }
    return check_;
}

void CRadioButton::SetControlCheck(int check) {
    check_ = check != 0 ? 1 : 0;
    state_ = check_ ? 4 : 0;
    UpdateControl(0, 0);
}

int CRadioButton::ResetGroupCheck() {
    if (parent_ == nullptr) {
        return 0;
    }
    ForEachSibling(*this, [this](MControl* sibling) {
        auto* radio = dynamic_cast<CRadioButton*>(sibling);
        // Besides the cast, the class-name test limits the reset to controls reporting
        // "RadioButton"; group names must match exactly.
        if (radio != nullptr && radio != this && radio->IsClass(L"RadioButton") &&
            radio->group_ == group_) {
            radio->SetControlCheck(0);
        }
    });
    return 1;
}

void CRadioButton::OnClicked() {
    // state_ is left as it is here; the others are unchecked before MN_CLICKED goes out.
    check_ = 1;
    ResetGroupCheck();
    SendMessageW(MN_CLICKED, 0, 0);
}

int CRadioButton::OnControlKeyDown(UINT vk, UINT, UINT modifier) {
    if (!IsToggleKey(vk, modifier)) {
        return 0;
    }
    if (enabled_) {
        // Only a real change clears the group and repaints.
        const bool changed = check_ != 1;
        check_ = 1;
        state_ = 4;
        if (changed) {
            ResetGroupCheck();
            UpdateControl(0, 0);
        }
    }
    // Sent even when disabled or already checked, with the current check as lparam.
    SendMessageW(MN_CHECKCHANGED, 0, check_);
    return 1;
}

void CRadioButton::PlaceTitle(int width, int height, const Font& font, RectF* rect,
                              StringFormat* format) {
    *format = MakeStringFormat(kSingleLineFormat, StringAlignmentNear, StringAlignmentNear);
    const CSize text = text_.Bounds(title_, font, *format);
    // hAlign_ 1 centres and 2 right-aligns, anything else is left; vAlign_ 4 centres and 8 puts
    // the text at the bottom, anything else at the top.
    const int x = hAlign_ == 1 ? (width - text.cx) / 2 : (hAlign_ == 2 ? width - text.cx : 0);
    const int y = vAlign_ == 4 ? (height - text.cy) / 2 : (vAlign_ == 8 ? height - text.cy : 0);
    const int frame = GetImageSize().cx;
    *rect = RectF(static_cast<float>(x + frame + 8), static_cast<float>(y + 2),
                  static_cast<float>(width - frame - x - 3), static_cast<float>(text.cy));
}

LUMOUI_REGISTER_CONTROL(CRadioButton)

}  // namespace LumoUI

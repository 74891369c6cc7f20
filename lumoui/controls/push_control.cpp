/*
 * Turns mouse input into a push button's state. Moves switch between normal and hovered, a press
 * sets pressed and may send MN_PRESSED, and a release inside after a press shows hover and then
 * clicks. ShowState repaints only on a real change.
 */
#include "lumoui/controls/push_control.h"

#include "lumoui/core/notifications.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

PushControl::PushControl(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                         int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {}

bool PushControl::ShowState(int state) {
    if (state == state_) {
        return false;
    }
    state_ = state;
    UpdateControl(0, 0);
    return true;
}

void PushControl::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Enabling always resets any hover or press to 0.
    state_ = enabled ? 0 : 3;
    UpdateControl(0, 0);
}

int PushControl::OnControlMouseMove(UINT, CPoint pt) {
    // While pressed, moves are ignored, so the pressed look holds even outside until the release.
    if (!enabled_ || state_ == 2) {
        return 0;
    }
    const bool inside = rect_.PtInRect(pt);
    const int state = inside ? 1 : 0;
    if (state == state_) {
        return 0;
    }
    // Set on a change only: every control of the window sees a move that enters one of
    // them, and the others must not take the hand away again.
    ::SetCursor(::LoadCursorW(nullptr, inside ? IDC_HAND : IDC_ARROW));
    ShowState(state);
    OnHoverChanged();
    return 1;
}

int PushControl::OnControlLButtonDown(UINT, CPoint pt) {
    if (!enabled_ || !rect_.PtInRect(pt)) {
        return 0;
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    const int old = state_;
    state_ = 2;
    // If the MN_PRESSED handler deletes the button, this expires and no member is touched
    // afterwards; the repaint is skipped when it was already pressed.
    const std::weak_ptr<int> alive = Watch();
    if (notifyPress_) {
        SendMessageW(MN_PRESSED, 0, 0);
    }
    if (!alive.expired() && old != 2) {
        UpdateControl(0, 0);
    }
    return 1;
}

int PushControl::OnControlLButtonUp(UINT, CPoint pt) {
    if (!enabled_) {
        return 0;
    }
    const bool inside = rect_.PtInRect(pt);
    const int old = state_;
    // A release that changes nothing, such as one inside while merely hovered, gives 0 and no
    // click.
    if (!ShowState(inside ? 1 : 0)) {
        return 0;
    }
    ::SetCursor(::LoadCursorW(nullptr, inside ? IDC_HAND : IDC_ARROW));
    if (inside && old == 2) {
        OnClick();
    }
    return 1;
}

void PushControl::OnClick() {
    SendMessageW(MN_CLICKED, 0, 0);
}

int PushControl::OnControlKeyDown(UINT vk, UINT, UINT modifier) {
    // The modifiers must match exactly; accelVk_ 0 means no accelerator.
    return accelVk_ != 0 && vk == accelVk_ && modifier == accelModifier_ ? 1 : 0;
}

}  // namespace LumoUI

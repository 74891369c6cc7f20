/*
 * An on/off switch drawn from one eight-cell cache. Cells 0 to 3 hold the off strip's four frames
 * and cells 4 to 7 the on strip's, and each paint copies cell check_ * 4 + state_. SetSwitchImage
 * loads both strips through the paint manager, and SetCheck changes the position without
 * notifying. Flip, reached from a click or from Space, toggles the position and notifies.
 */
#include "lumoui/controls/c_switch_button.h"

#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/win/virtual_keys.h"

namespace LumoUI {

CSwitchButton::CSwitchButton(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : PushControl(parent, id, rect, L"", visible, enabled) {
    tabStop_ = 1;
    notifyPress_ = false;
}

int CSwitchButton::SetSwitchImage(const wchar_t* offPath, const wchar_t* onPath, int count) {
    if (manager_ == nullptr || offPath == nullptr || onPath == nullptr) {
        return 0;
    }
    const ImgResInfo* off = manager_->AddImgResInfo(offPath, count);
    const ImgResInfo* on = manager_->AddImgResInfo(onPath, count);
    // Neither pointer is stored unless both strips load, so a failure keeps the pair already set.
    if (off == nullptr || on == nullptr) {
        return 0;
    }
    images_[0] = off->image.get();
    images_[1] = on->image.get();
    frames_[0] = CSize(off->frameWidth, off->height);
    frames_[1] = CSize(on->frameWidth, on->height);
    UpdateControl(1, 0);
    return 1;
}

int CSwitchButton::SetCheck(int check) {
    // Any non-zero value counts as on, so SetCheck(5) gives 1 and check_ stays a valid index into
    // both the images and the cells.
    check = check != 0 ? 1 : 0;
    if (check != check_) {
        check_ = check;
        UpdateControl(0, 0);
    }
    return check_;
}

void CSwitchButton::Flip() {
    check_ = check_ ? 0 : 1;
    UpdateControl(0, 0);
    SendMessageW(MN_CLICKED, 0, check_);
}

void CSwitchButton::OnClick() {
    Flip();
}

int CSwitchButton::SetControlFocus(int focus) {
    PushControl::SetControlFocus(focus);
    // Only a visible, enabled switch keeps the focus, which Space needs.
    focused_ = focus != 0 && visible_ && enabled_ ? 1 : 0;
    return focused_;
}

int CSwitchButton::OnControlKeyDown(UINT vk, UINT repeat, UINT modifier) {
    if (enabled_ && focused_ && vk == VK_SPACE && modifier == 0) {
        Flip();
        return 1;
    }
    return PushControl::OnControlKeyDown(vk, repeat, modifier);
}

void CSwitchButton::DrawControl(HDC& dc, CRect) {
    const int w = rect_.Width();
    const int h = rect_.Height();
    if (!GetUpdate() && BeginStateMemDC(dc, 8)) {
        Graphics g(MemDC());
        for (int i = 0; i < 8; ++i) {
            const int position = i / 4;
            const CRect frame = StripFrame(images_[position], frames_[position], i % 4);
            if (!frame.IsRectEmpty()) {
                // Clipped to its cell so that a frame wider than the control does not spill into
                // the next cell.
                g.SetClip(CRect(i * w, 0, (i + 1) * w, h));
                g.DrawImage(images_[position],
                            CRect(CPoint(i * w, (h - frame.Height()) / 2), frame.Size()), frame);
            }
        }
    }
    // On and hovered (state 1) copies from x = 5 * w.
    CopyMemDC(dc, (check_ * 4 + state_) * w);
}

LUMOUI_REGISTER_CONTROL(CSwitchButton)

}  // namespace LumoUI

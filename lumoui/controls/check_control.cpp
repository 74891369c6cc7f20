/*
 * Check-style controls get their shared behaviour here: mouse and focus events choose one of eight
 * looks, ShowState stores it in state_ and asks for a repaint, and DrawControl renders all eight
 * looks once into a cached strip and copies the slice that state_ selects. A press sets pressed_,
 * and a release inside then calls the subclass's OnClicked. That call is guarded by a weak
 * pointer, because the handler may delete the control. SetControlEnabled clears pressed_ and picks
 * the idle or disabled look from check_.
 */
#include "lumoui/controls/check_control.h"

#include "lumoui/controls/strip_frame.h"
#include "lumoui/win/virtual_keys.h"

namespace LumoUI {

namespace {

// The title colour for the two disabled looks, 3 and 7; the other six looks use textColor_.
constexpr ARGB kDisabledText = 0xFE808080;

}  // namespace

CheckControl::CheckControl(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                           int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
    imageCount_ = kStates;
    tabStop_ = 1;
    vAlign_ = 4;
}

bool CheckControl::ShowState(int state) {
    // Repeated moves over the same look end here, so they cause no repaint.
    if (state == state_) {
        return false;
    }
    state_ = state;
    UpdateControl(0, 0);
    return true;
}

bool CheckControl::IsToggleKey(UINT vk, UINT modifier) const {
    // An accelerator of 0 means none; otherwise the key and the modifier must both match exactly.
    if (accelVk_ != 0 && vk == accelVk_ && modifier == accelModifier_) {
        return true;
    }
    return vk == VK_SPACE && modifier == 0 && focused_;
}

int CheckControl::SetControlFocus(int focus) {
    MControlFont::SetControlFocus(focus);
    if (focus == 0) {
        focused_ = 0;  // also while hidden or disabled: Space must not reach a box left behind
    }
    // A hidden or disabled control has let the base class handle the focus, but it does not set
    // the flag or repaint.
    if (!visible_ || !enabled_) {
        return 0;
    }
    focused_ = focus != 0 ? 1 : 0;
    UpdateControl(1, 0);
    return 1;
}

void CheckControl::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    pressed_ = 0;  // a release missed while disabled must not hold the pressed look
    // For example, enabled and checked gives 4, and disabled and unchecked gives 3.
    state_ = enabled ? (check_ ? 4 : 0) : (check_ ? 7 : 3);
    UpdateControl(0, 0);
}

int CheckControl::OnControlMouseMove(UINT, CPoint pt) {
    // While the button is held, moving leaves the pressed look until the release.
    if (!enabled_ || pressed_) {
        return 0;
    }
    const bool inside = rect_.PtInRect(pt);
    // For example, checked and inside gives 5, and checked and outside gives 4; the result is 1
    // only when the look changed.
    return ShowState(inside ? (check_ ? 5 : 1) : (check_ ? 4 : 0)) ? 1 : 0;
}

int CheckControl::OnControlLButtonDown(UINT, CPoint pt) {
    if (!enabled_ || !rect_.PtInRect(pt)) {
        return 0;
    }
    pressed_ = 1;
    // Pressing a checked control also sets focused_, so Space acts on it afterwards.
    if (check_) {
        focused_ = 1;
    }
    ShowState(check_ ? 6 : 2);
    return 1;
}

int CheckControl::OnControlLButtonUp(UINT, CPoint pt) {
    if (!enabled_) {
        return 0;
    }
    const bool inside = rect_.PtInRect(pt);
    if (inside && pressed_) {
        // If the click handler destroyed the control, life_ is gone and the weak pointer expires,
        // so the method returns without touching any member.
        const std::weak_ptr<int> alive = Watch();
        OnClicked();
        if (alive.expired()) {
            return 1;
        }
    }
    pressed_ = 0;
    // The look is chosen from check_ as OnClicked left it, so a toggle shows at once: unchecked,
    // clicked and still inside gives 5.
    ShowState(inside ? (check_ ? 5 : 1) : (check_ ? 4 : 0));
    return 1;
}

void CheckControl::PlaceTitle(int width, int height, const Font&, RectF* rect,
                              StringFormat* format) {
    // The title starts 8 pixels right of the frame and is as tall as the frame, centred in the
    // slice; a 16x16 frame in a 24-pixel height gives (24, 4, width-24, 16).
    const CSize frame = GetImageSize();
    *rect = RectF(static_cast<float>(frame.cx + 8), static_cast<float>((height - frame.cy) / 2),
                  static_cast<float>(width - frame.cx - 8), static_cast<float>(frame.cy));
    *format = MakeStringFormat(kSingleLineFormat, StringAlignmentNear, StringAlignmentCenter);
}

void CheckControl::DrawControl(HDC& dc, CRect) {
    const int w = rect_.Width();
    const int h = rect_.Height();
    // The eight looks are drawn only when the cache is stale and a state memory DC could be
    // started; otherwise the existing strip is reused.
    if (!GetUpdate() && BeginStateMemDC(dc, kStates)) {
        Graphics g(MemDC());
        g.SetTextRenderingHint(renderingHint_);
        const CSize frameSize = GetImageSize();
        const Font font = ControlTextFont(*this);
        RectF place;
        StringFormat format;
        PlaceTitle(w, h, font, &place, &format);
        const TextLayout& title = text_.Get(g, title_, font, place, format);
        for (int i = 0; i < kStates; ++i) {
            g.SetClip(CRect(i * w, 0, (i + 1) * w, h));  // nothing spills into the next look
            const CRect frame = StripFrame(image_, frameSize, i);
            if (!frame.IsRectEmpty()) {
                g.DrawImage(image_, CRect(CPoint(i * w, (h - frameSize.cy) / 2), frameSize), frame);
            }
            g.DrawTextLayout(title, i == 3 || i == 7 ? Color(kDisabledText) : textColor_,
                             PointF(static_cast<float>(i * w), 0));
        }
    }
    // The slice for the current state starts at state_ * w; state 5 with w 100 copies from x 500.
    CopyMemDC(dc, state_ * w);
}

}  // namespace LumoUI

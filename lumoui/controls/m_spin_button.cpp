/*
 * Holds an integer clamped to [minimum_, maximum_], draws it as text to the left of two image
 * buttons stacked at the right edge, and lets the user change it. Button clicks (through
 * OnMessage), the Up and Down keys, the wheel, typed digits and Backspace all go through
 * ChangeValue. ChangeValue clamps via SetValue and sends MN_VALUECHANGED only when the stored
 * value actually moved. typed_ collects the digits entered since the last step or focus change;
 * every step clears it so the next digit starts a new number. The buttons exist only after
 * InitControl; PlaceButtons does nothing before then.
 */
#include "lumoui/controls/m_spin_button.h"

#include <algorithm>
#include <string>

#include "lumoui/controls/c_image_button.h"
#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/win/virtual_keys.h"

namespace LumoUI {

namespace {

// Width of the button column at the right edge; the text area gets the rest of the width.
constexpr int kButtonWidth = 16;

}  // namespace

MSpinButton::MSpinButton(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible) {
    enabled_ = enabled != 0 ? 1 : 0;
    tabStop_ = 1;
    hAlign_ = 1;
}

void MSpinButton::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    // A second InitControl call would otherwise add a second pair of buttons.
    if (up_ != nullptr) {
        return;
    }
    up_ = static_cast<CImageButton*>(
        AddControl(std::make_unique<CImageButton>(this, kUpId, CRect(), L"", visible_, enabled_)));
    down_ = static_cast<CImageButton*>(AddControl(
        std::make_unique<CImageButton>(this, kDownId, CRect(), L"", visible_, enabled_)));
    up_->SetImage(L"img_spin_up.png", 4);
    down_->SetImage(L"img_spin_down.png", 4);
    PlaceButtons();
}

void MSpinButton::PlaceButtons() {
    if (up_ == nullptr) {
        return;
    }
    // Splits the height; the odd pixel goes to the lower button. Top 10 and height 25 give middle
    // 22: up covers 10..22, down covers 22..35.
    const int middle = rect_.top + rect_.Height() / 2;
    up_->SetRect(CRect(rect_.right - kButtonWidth, rect_.top, rect_.right, middle));
    down_->SetRect(CRect(rect_.right - kButtonWidth, middle, rect_.right, rect_.bottom));
}

void MSpinButton::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    PlaceButtons();
}

void MSpinButton::SetRange(int minimum, int maximum) {
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
    // Pulls the current value into the new range without notifying. Value 1 with SetRange(50, 10)
    // becomes the range 10..50 and the value 10.
    SetValue(value_);
}

int MSpinButton::SetValue(int value) {
    // std::clamp needs minimum_ <= maximum_, which SetRange keeps.
    value = std::clamp(value, minimum_, maximum_);
    if (value != value_) {
        value_ = value;
        UpdateControl(1, 0);
    }
    return value_;
}

void MSpinButton::ChangeValue(int value) {
    const int old = value_;
    // A step against a limit sends nothing: at 100 of 1..100, Up asks for 101, the clamp gives 100
    // and old equals it.
    if (SetValue(value) != old) {
        SendMessageW(MN_VALUECHANGED, static_cast<UINT>(value_), 0);
    }
}

bool MSpinButton::HasFocus() const {
    if (focused_) {
        return true;
    }
    // A click moves the focus to an inner button, so that still counts as the field having the
    // focus.
    const MControl* focus = manager_ != nullptr ? manager_->GetFocusControl() : nullptr;
    return focus != nullptr && (focus == up_ || focus == down_);
}

int MSpinButton::SetControlFocus(int focus) {
    MPanel::SetControlFocus(focus);
    focused_ = focus != 0 ? 1 : 0;
    // Typing after a focus change starts a new number instead of extending old digits.
    typed_.clear();
    return 1;
}

int MSpinButton::OnControlKeyDown(UINT vk, UINT, UINT modifier) {
    // Any modifier bit other than 16 rejects the key. Top-row digits below additionally require no
    // modifier at all, while numpad digits accept bit 16.
    if (!enabled_ || !HasFocus() || (modifier & ~16u) != 0) {
        return 0;
    }
    if (vk == VK_UP || vk == VK_DOWN) {
        typed_.clear();
        ChangeValue(value_ + (vk == VK_UP ? 1 : -1));
        return 1;
    }
    int digit = -1;
    if (vk >= '0' && vk <= '9' && modifier == 0) {
        digit = static_cast<int>(vk - '0');
    } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        digit = static_cast<int>(vk - VK_NUMPAD0);
    }
    if (digit >= 0) {
        // After kMaxDigits digits, further digits are swallowed without a change. With range
        // 1..100, typing 1, 2, 5 gives "125", and the clamp shows 100.
        if (typed_.size() < kMaxDigits) {
            typed_ += static_cast<wchar_t>(L'0' + digit);
            ChangeValue(std::stoi(typed_));
        }
        return 1;
    }
    if (vk == VK_BACK) {
        // Backspace with nothing typed edits the shown value: 42 becomes "42", then "4", so the
        // value becomes 4. From 7 the string empties and the value falls to minimum_.
        if (typed_.empty()) {
            typed_ = std::to_wstring(value_);
        }
        typed_.pop_back();
        ChangeValue(typed_.empty() ? minimum_ : std::stoi(typed_));
        return 1;
    }
    return 0;
}

int MSpinButton::OnControlScroll(int, UINT direction, CPoint) {
    typed_.clear();
    // Direction 1 steps down; any other direction steps up.
    ChangeValue(value_ + (direction == 1 ? -1 : 1));
    return 1;
}

LRESULT MSpinButton::OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    // Notifications from the inner buttons end here (returning 0); only MN_CLICKED changes the
    // value.
    if (id == kUpId || id == kDownId) {
        if (code == MN_CLICKED) {
            typed_.clear();
            ChangeValue(value_ + (id == kUpId ? 1 : -1));
        }
        return 0;
    }
    return MPanel::OnMessage(id, code, wparam, lparam);
}

void MSpinButton::DrawControl(HDC& dc, CRect) {
    // The memory image is rebuilt only when GetUpdate() is false and BeginMemDC succeeds;
    // otherwise the last image is copied unchanged below.
    if (!GetUpdate() && BeginMemDC(dc)) {
        const int w = rect_.Width() - kButtonWidth;
        const int h = rect_.Height();
        Graphics g(MemDC());
        g.SetTextRenderingHint(renderingHint_);
        // Picks frame 0 of the background strip when enabled and frame 3 when disabled; an empty
        // frame skips the background.
        const CRect frame = StripFrame(image_, GetImageSize(), enabled_ ? 0 : 3);
        if (!frame.IsRectEmpty()) {
            MRender::DrawImageFrame(g, image_, CRect(0, 0, w, h), frame.left, frame.top,
                                    frame.Width(), frame.Height(), 4);
        }
        // The value is laid out in the area left of the buttons, aligned horizontally by hAlign_
        // and centred vertically, in a fixed gray when disabled.
        g.DrawTextLayout(text_.Get(g, std::to_wstring(value_), ControlTextFont(*this),
                                   RectF(0, 0, static_cast<float>(w), static_cast<float>(h)),
                                   MakeStringFormat(kSingleLineFormat, HorizontalAlignment(hAlign_),
                                                    StringAlignmentCenter)),
                         enabled_ ? textColor_ : Color(0xFE808080));
    }
    CopyMemDC(dc);
}

LUMOUI_REGISTER_CONTROL(MSpinButton)

}  // namespace LumoUI

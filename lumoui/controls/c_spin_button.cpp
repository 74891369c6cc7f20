/*
 * A number field built on the rich edit, with two child image buttons over its right column. Every
 * new value goes through ChangeValue, which clamps it to the range and sends MN_VALUECHANGED only
 * when the value differs. Typing reaches ChangeValue from EN_CHANGE. Keys, the wheel, scrolling
 * and button clicks step by one and then call ShowValue, so the edit text matches the value. Typed
 * text may stay out of range until the focus leaves, when ShowValue rewrites it.
 */
#include "lumoui/controls/c_spin_button.h"

#include <algorithm>
#include <string>

#include "lumoui/controls/c_image_button.h"
#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/win/virtual_keys.h"
#include "lumoui/win/win_api.h"
#include "lumoui/win/win_styles.h"

namespace LumoUI {

namespace {

constexpr int kInset = 4;

// The number typed, or -1 when there is none.
int TypedNumber(const CString& text) {
    // Nine digits at most keep std::stoi within int range, so it cannot throw; empty text, a sign
    // or any other character gives -1.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
        return -1;
    }
    return std::stoi(text);
}

}  // namespace

CSpinButton::CSpinButton(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MRichEdit(parent, id, rect, std::to_wstring(kMinimum).c_str(), visible, enabled) {
    hAlign_ = 1;
    SetLimitText(kMaxDigits);
}

const wchar_t* CSpinButton::GetClassNameW() const {
    return L"CSpinButton";
}

DWORD CSpinButton::EditStyles() const {
    return ES_AUTOHSCROLL | ES_NUMBER | ES_CENTER;
}

CRect CSpinButton::TextArea() const {
    // In a 60x24 control at the origin the text area is (4, 4, 40, 20): four pixels in from each
    // side, with the 16-pixel button column taken off the right.
    CRect area(rect_.left + kInset, rect_.top + kInset, rect_.right - kButtonWidth - kInset,
               rect_.bottom - kInset);
    // A control narrower than the buttons plus the insets gets an empty area rather than a
    // reversed one.
    area.right = std::max(area.right, area.left);
    area.bottom = std::max(area.bottom, area.top);
    return area;
}

void CSpinButton::InitControl(PaintManager* manager) {
    MRichEdit::InitControl(manager);
    // Buttons are added only on the first initialisation; without this check a second call would
    // add another pair.
    if (up_ != nullptr) {
        return;
    }
    // AddControl takes ownership of the buttons; up_ and down_ only point at them.
    up_ = static_cast<CImageButton*>(
        AddControl(std::make_unique<CImageButton>(this, kUpId, CRect(), L"", visible_, enabled_)));
    down_ = static_cast<CImageButton*>(AddControl(
        std::make_unique<CImageButton>(this, kDownId, CRect(), L"", visible_, enabled_)));
    up_->SetImage(L"img_spin_up.png", 4);
    down_->SetImage(L"img_spin_down.png", 4);
    PlaceButtons();
}

void CSpinButton::PlaceButtons() {
    if (up_ == nullptr) {
        return;
    }
    // A height of 25 gives the up button 12 rows and the down button 13.
    const int middle = rect_.top + rect_.Height() / 2;
    up_->SetRect(CRect(rect_.right - kButtonWidth, rect_.top, rect_.right, middle));
    down_->SetRect(CRect(rect_.right - kButtonWidth, middle, rect_.right, rect_.bottom));
}

void CSpinButton::SetControlRect(CRect rect) {
    MRichEdit::SetControlRect(rect);
    PlaceButtons();
}

void CSpinButton::ShowValue() {
    const CString text = std::to_wstring(value_);
    // Skipping equal text keeps the edit from being rewritten when the value did not change.
    if (GetControlTitle() != text) {
        MRichEdit::SetControlTitle(text.c_str());
    }
}

int CSpinButton::SetValue(int value) {
    value_ = std::clamp(value, minimum_, maximum_);
    ShowValue();
    return value_;
}

void CSpinButton::SetRange(int minimum, int maximum) {
    // SetRange(50, 10) gives the range 10 to 50.
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
    SetValue(value_);
}

void CSpinButton::ChangeValue(int value) {
    value = std::clamp(value, minimum_, maximum_);
    if (value != value_) {
        value_ = value;
        SendMessageW(MN_VALUECHANGED, static_cast<UINT>(value_), 0);
    }
}

void CSpinButton::OnTxNotify(UINT code) {
    switch (code) {
        case EN_CHANGE: {
            // The value follows what is typed; the text set for a value reads back as it.
            const CString text = GetControlTitle();
            title_ = text;
            // With the range 1 to 100, typing 250 makes the value 100 while the text keeps 250
            // until the focus leaves. Empty text leaves the value as it was. EN_CHANGE returns
            // here and never reaches the base.
            if (const int typed = TypedNumber(text); typed >= 0) {
                ChangeValue(typed);
            }
            return;
        }
        case EN_SETFOCUS:
            // The window's focus control too, so that a press elsewhere ends the typing.
            if (manager_ != nullptr && manager_->GetFocusControl() != this) {
                manager_->SetFocusControl(this);
            }
            break;
        case EN_KILLFOCUS:
            ShowValue();
            break;
        default:
            break;
    }
    MRichEdit::OnTxNotify(code);
    // Redrawn after the base has handled the focus change, because the frame that is drawn depends
    // on focused_.
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
        UpdateControl(1, 0);
    }
}

bool CSpinButton::OnTxInput(UINT msg, WPARAM wparam) {
    int step = 0;
    if (msg == WM_KEYDOWN && (wparam == VK_UP || wparam == VK_DOWN)) {
        step = wparam == VK_UP ? 1 : -1;
    } else if (msg == WM_MOUSEWHEEL) {
        // A wheel turned toward the user (negative delta) steps down.
        step = GET_WHEEL_DELTA_WPARAM(wparam) < 0 ? -1 : 1;
    }
    // Other input, and any input while disabled, is left to the edit window.
    if (step == 0 || !enabled_) {
        return false;
    }
    ChangeValue(value_ + step);
    // The value can differ from the typed text (250 shown, value 100); after Down, both read 99.
    ShowValue();
    return true;
}

int CSpinButton::SetControlFocus(int focus) {
    const int result = MRichEdit::SetControlFocus(focus);
    if (focus == 0) {
        const HWND edit = GetEditHwnd();
        // The edit window gives up the keys only if it holds them, and only to the paint window.
        if (edit != nullptr && ::GetFocus() == edit && manager_ != nullptr) {
            ::SetFocus(manager_->GetPaintWnd());
        }
        ShowValue();
    }
    return result;
}

int CSpinButton::OnControlScroll(int, UINT direction, CPoint) {
    if (enabled_) {
        // Direction 1 steps down; any other direction steps up.
        ChangeValue(value_ + (direction == 1 ? -1 : 1));
        ShowValue();
    }
    return 1;
}

LRESULT CSpinButton::OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    if (id == kUpId || id == kDownId) {
        if (code == MN_CLICKED) {
            ChangeValue(value_ + (id == kUpId ? 1 : -1));
            ShowValue();
        }
        return 0;
    }
    return MRichEdit::OnMessage(id, code, wparam, lparam);
}

void CSpinButton::DrawControl(HDC& dc, CRect) {
    EnsureWindow();
    if (!GetUpdate() && BeginMemDC(dc)) {
        HDC& cache = MemDC();
        const CRect all(0, 0, rect_.Width() - kButtonWidth, rect_.Height());
        // Strip frame 3 when disabled, even if focused; frame 2 when focused; otherwise frame 0.
        const int state = !enabled_ ? 3 : focused_ ? 2 : 0;
        const CRect frame = StripFrame(image_, GetImageSize(), state);
        if (!frame.IsRectEmpty()) {
            Graphics g(cache);
            MRender::DrawImageFrame(g, image_, all, frame.left, frame.top, frame.Width(),
                                    frame.Height(), kFrameCorner);
        }
        CRect text = TextArea();
        // The text area is in rect_'s coordinates while the cache starts at the control's corner,
        // so a control at (100, 50) shifts the area by (-100, -50).
        text.OffsetRect(-rect_.left, -rect_.top);
        // Paints the back colour under the edit's text, over the frame.
        cache.FillSolidRect(text, back_);
    }
    CopyMemDC(dc);
}

LUMOUI_REGISTER_CONTROL(CSpinButton)

}  // namespace LumoUI

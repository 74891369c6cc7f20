/*
 * Implements a radio-style stage swatch. The mouse handlers move state_ between normal, hover,
 * pressed and disabled and repaint through ShowState, while check_ records the selection. Checking
 * a stage, by SetCheck or by a press, makes ResetGroupCheck uncheck the sibling stages of the same
 * group through SetControlCheck, which never reaches back into the group. DrawControl shows a
 * checked, enabled stage with its pressed look whatever the mouse does.
 */
#include "lumoui/controls/dpi_control.h"

#include <memory>
#include <string>

#include "lumoui/controls/siblings.h"
#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/notifications.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

constexpr ARGB kOutline = 0xFF3A4656;
constexpr ARGB kHoverOutline = 0xFF8A96A6;
constexpr ARGB kDisabledText = 0xFF808080;
constexpr int kTextGap = 8;

}  // namespace

DPIControl::DPIControl(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible) {
    // Any non-zero flag counts as enabled, and a disabled stage starts in state 3.
    enabled_ = enabled != 0 ? 1 : 0;
    state_ = enabled_ ? 0 : 3;
    SetEnableScroll(0);
}

const wchar_t* DPIControl::GetClassNameW() const {
    return L"DPIControl";
}

void DPIControl::ShowState(int state) {
    if (state != state_) {
        state_ = state;
        UpdateControl(1, 0);
    }
}

void DPIControl::SetColor(COLORREF color) {
    // Only the 24 colour bits are kept and compared, so 0x01FF0000 is stored as 0xFF0000.
    color &= 0xFFFFFF;
    if (color != color_) {
        color_ = color;
        UpdateControl(1, 0);
    }
}

void DPIControl::SetDPIValue(int value) {
    if (value != value_) {
        value_ = value;
        UpdateControl(1, 0);
    }
}

int DPIControl::SetCheck(int check) {
    // A disabled stage ignores the call and reports its current check.
    if (!enabled_) {
        return check_;
    }
    check = check != 0 ? 1 : 0;
    if (check != check_) {
        check_ = check;
        // Only checking clears the group; unchecking leaves the other stages as they are.
        if (check_) {
            ResetGroupCheck();
        }
        UpdateControl(1, 0);
    }
    return check_;
}

void DPIControl::SetControlCheck(int check) {
    check = check != 0 ? 1 : 0;
    if (check != check_) {
        check_ = check;
        UpdateControl(1, 0);
    }
}

int DPIControl::ResetGroupCheck() {
    if (parent_ == nullptr) {
        return 0;
    }
    // A sibling must pass both the dynamic_cast and the class name test. Stages with no group name
    // all have an empty name and so share one group.
    ForEachSibling(*this, [this](MControl* sibling) {
        auto* stage = dynamic_cast<DPIControl*>(sibling);
        if (stage != nullptr && stage != this && stage->IsClass(L"DPIControl") &&
            stage->group_ == group_) {
            stage->SetControlCheck(0);
        }
    });
    return 1;
}

void DPIControl::SetControlEnabled(int enabled) {
    MPanel::SetControlEnabled(enabled);
    // Re-enabling always shows state 0, even with the mouse over the control, until the next move.
    ShowState(enabled ? 0 : 3);
}

int DPIControl::OnControlMouseMove(UINT, CPoint pt) {
    // While pressed the hover logic is skipped, so the pressed look holds through a drag until the
    // button comes up.
    if (!enabled_ || state_ == 2) {
        return 0;
    }
    const bool inside = rect_.PtInRect(pt);
    const int state = inside ? 1 : 0;
    if (state == state_) {
        return 0;
    }
    ::SetCursor(::LoadCursorW(nullptr, inside ? IDC_HAND : IDC_ARROW));
    ShowState(state);
    return 1;
}

int DPIControl::OnControlLButtonDown(UINT, CPoint pt) {
    if (!enabled_ || !rect_.PtInRect(pt)) {
        return 0;
    }
    // The check is taken on the press, before MN_PRESSED, so its handlers already see the group
    // updated.
    check_ = 1;
    ResetGroupCheck();
    ShowState(2);
    SendMessageW(MN_PRESSED, 0, 0);
    return 1;
}

int DPIControl::OnControlLButtonUp(UINT, CPoint pt) {
    if (!enabled_) {
        return 0;
    }
    const bool inside = rect_.PtInRect(pt);
    // A click needs the press to have started here (state 2) and the release to be inside. A
    // release outside only drops the look to normal.
    const bool click = inside && state_ == 2;
    ShowState(inside ? 1 : 0);
    if (click) {
        SendMessageW(MN_CLICKED, 0, 0);
    }
    return 1;
}

void DPIControl::DrawControl(HDC& dc, CRect) {
    if (!GetUpdate() && BeginMemDC(dc)) {
        const int w = rect_.Width();
        const int h = rect_.Height();
        Graphics g(MemDC());
        g.SetTextRenderingHint(renderingHint_);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        // A checked stage keeps look 2 unless disabled, so hovering shows nothing new on it.
        const int look = check_ && state_ != 3 ? 2 : state_;
        const CRect frame = StripFrame(image_, GetImageSize(), look);
        const ARGB color = ArgbFromColorref(color_);
        if (!frame.IsRectEmpty()) {
            DrawFrameNineGrid(g, manager_, image_, frame, CRect(0, 0, w, h), kCorner);
        } else {
            const ARGB edge = look == 2 ? color : look == 1 ? kHoverOutline : kOutline;
            const float pen = look == 2 ? 2.0f : 1.0f;
            // The rectangle is inset by half the pen width so the stroke stays inside. A 2-pixel
            // pen draws at (1, 1) with size w-2 by h-2.
            g.DrawRectangle(Pen(Color(edge), pen), RectF(pen / 2, pen / 2, w - pen, h - pen));
        }
        // With h = 30 the 12-pixel dot starts at y = 9, and the text begins at 8 + 12 + 8 = 28.
        const float top = static_cast<float>(h - kDot) / 2;
        g.FillEllipse(Color(state_ == 3 ? kDisabledText : color), RectF(kDotLeft, top, kDot, kDot));
        const int textLeft = kDotLeft + kDot + kTextGap;
        g.DrawTextLayout(text_.Get(g, std::to_wstring(value_), ControlTextFont(*this),
                                   RectF(static_cast<float>(textLeft), 0,
                                         static_cast<float>(w - textLeft), static_cast<float>(h)),
                                   MakeStringFormat(kSingleLineFormat, StringAlignmentNear,
                                                    StringAlignmentCenter)),
                         state_ == 3 ? Color(kDisabledText) : textColor_);
    }
    CopyMemDC(dc);
}

}  // namespace LumoUI

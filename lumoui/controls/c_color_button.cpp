/*
 * A colour swatch that paints its four state looks side by side into one cached bitmap and copies
 * out the slice for its check or state. Checking it, through SetCheck or a press, clears the
 * same-group swatches among its siblings via ResetGroupCheck. ResetGroupCheck uses SetControlCheck
 * on them, and that never clears a group itself, so the clearing does not spread.
 */
#include "lumoui/controls/c_color_button.h"

#include "lumoui/controls/siblings.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

constexpr ARGB kBorderLight = 0xFFEBEBEB;
constexpr ARGB kBorderDark = 0xFF050505;
constexpr ARGB kOutline = 0xFFF5F5F5;
constexpr ARGB kDisabledOutline = 0xFF808080;

}  // namespace

CColorButton::CColorButton(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : PushControl(parent, id, rect, L"", visible, enabled) {}

const wchar_t* CColorButton::GetClassNameW() const {
    return L"ColorButton";
}

void CColorButton::SetColor(COLORREF color) {
    // Only the low 24 bits are kept, so colours differing only in the top byte compare equal and
    // cause no rebuild.
    color &= 0xFFFFFF;
    if (color != color_) {
        color_ = color;
        UpdateControl(1, 0);
    }
}

void CColorButton::SetVisibleBorder(bool on) {
    if (on != border_) {
        border_ = on;
        UpdateControl(1, 0);
    }
}

int CColorButton::SetCheck(int check) {
    if (!enabled_) {
        return check_;
    }
    check = check != 0 ? 1 : 0;
    const bool changed = check != check_;
    check_ = check;
    // A checked swatch takes state 2, the pressed look.
    state_ = check ? 2 : 0;
    if (changed) {
        // The group is cleared only on a change, so re-checking a checked swatch leaves the others
        // alone.
        ResetGroupCheck();
        UpdateControl(0, 0);
    }
    return check_;
}

void CColorButton::SetControlCheck(int check) {
    check_ = check != 0 ? 1 : 0;
    state_ = check_ ? 2 : 0;
    UpdateControl(0, 0);
}

int CColorButton::ResetGroupCheck() {
    if (parent_ == nullptr) {
        return 0;
    }
    ForEachSibling(*this, [this](MControl* sibling) {
        // The cast skips siblings that are not swatches. The class-name test also skips subclasses
        // that report another name.
        auto* swatch = dynamic_cast<CColorButton*>(sibling);
        if (swatch != nullptr && swatch != this && swatch->IsClass(L"ColorButton") &&
            swatch->IsVisible() && swatch->IsEnabled() && swatch->group_ == group_) {
            swatch->SetControlCheck(0);
        }
    });
    return 1;
}

int CColorButton::OnControlLButtonDown(UINT flags, CPoint pt) {
    if (!enabled_ || !rect_.PtInRect(pt)) {
        return 0;
    }
    // Checked and its group cleared before the base class handles the press, so the pressed
    // notification finds it checked.
    check_ = 1;
    ResetGroupCheck();
    return PushControl::OnControlLButtonDown(flags, pt);
}

void CColorButton::DrawControl(HDC& dc, CRect) {
    const int w = rect_.Width();
    const int h = rect_.Height();
    if (!GetUpdate() && BeginStateMemDC(dc, kStates)) {
        Graphics g(MemDC());
        const ARGB color = ArgbFromColorref(color_);
        for (int i = 0; i < kStates; ++i) {
            // Slice i spans x from i*w to (i+1)*w; with w = 30, slice 2 covers 60 to 90.
            const CRect slice(i * w, 0, (i + 1) * w, h);
            g.SetClip(slice);
            // The bordered look is the same in every state: a light 1-pixel ring, a dark 2-pixel
            // ring and the colour inside, with no outline.
            if (border_) {
                g.FillRectangle(Color(kBorderLight), slice);
                CRect inner = slice;
                inner.DeflateRect(1, 1);
                g.FillRectangle(Color(kBorderDark), inner);
                inner.DeflateRect(2, 2);
                g.FillRectangle(Color(color), inner);
                continue;
            }
            if (image_ != nullptr) {
                g.DrawImage(image_, slice);
            } else {
                CRect inner = slice;
                inner.DeflateRect(2, 2);
                g.FillRectangle(Color(color), inner);
            }
            if (i != 0) {
                // Slices other than 0 get an outline, grey on slice 3. It is inset by 1 pixel so
                // the 2-pixel pen stays inside the slice.
                const Pen pen(Color(i == 3 ? kDisabledOutline : kOutline), 2);
                g.DrawRectangle(pen, RectF(static_cast<float>(i * w + 1), 1.0f,
                                           static_cast<float>(w - 2), static_cast<float>(h - 2)));
            }
        }
    }
    // The source offset selects the slice ShownSlice names within the strip.
    CopyMemDC(dc, ShownSlice() * w);
}

LUMOUI_REGISTER_CONTROL(CColorButton)

}  // namespace LumoUI

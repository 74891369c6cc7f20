/*
 * Paints the colour drop-down face into four state slices of one cached bitmap and copies out the
 * slice for state_. Each slice holds the skin frame for that state, or a bare outline when the
 * strip has no frame, with the colour area on top. GetAreaRect gives the area in window
 * coordinates; drawing shifts it to the bitmap's own origin.
 */
#include "lumoui/controls/c_color_combo.h"

#include <algorithm>

#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/m_render.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

constexpr ARGB kAreaEdge = 0xFF0A0E14;
constexpr ARGB kDisabledVeil = 0xA0202830;
constexpr ARGB kBareFrame = 0xFF5A6576;

}  // namespace

CColorCombo::CColorCombo(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                         int enabled)
    : PushControl(parent, id, rect, title, visible, enabled) {}

void CColorCombo::SetAreaColor(COLORREF color) {
    color &= 0xFFFFFF;
    if (color != color_) {
        color_ = color;
        UpdateControl(1, 0);
    }
}

CRect CColorCombo::GetAreaRect() const {
    const int h = rect_.Height();
    // The right edge stops one control-height short of the right side, leaving a square for the
    // drop button. Example: a control 0–120 by 0–30 gives an area 6–90 by 6–24.
    CRect area(rect_.left + kAreaInset, rect_.top + kAreaInset, rect_.right - h,
               rect_.bottom - kAreaInset);
    // On a control too small for the insets, the area is clamped to empty rather than inverted.
    area.right = std::max(area.right, area.left);
    area.bottom = std::max(area.bottom, area.top);
    return area;
}

void CColorCombo::DrawControl(HDC& dc, CRect) {
    const int w = rect_.Width();
    const int h = rect_.Height();
    if (!GetUpdate() && BeginStateMemDC(dc, kStates)) {
        Graphics g(MemDC());
        CRect area = GetAreaRect();
        area.OffsetRect(-rect_.left, -rect_.top);
        for (int i = 0; i < kStates; ++i) {
            const CRect slice(i * w, 0, (i + 1) * w, h);
            g.SetClip(slice);
            const CRect frame = StripFrame(image_, GetImageSize(), i);
            if (!frame.IsRectEmpty()) {
                // The right margin is the control's height but at most half the frame width, so
                // the nine-grid cells do not cross.
                const int right = std::min(h, frame.Width() / 2);
                MRender::DrawImageFrameMID(g, image_, slice, frame.left, frame.top, frame.Width(),
                                           frame.Height(), kFrameMargin, kFrameMargin, right,
                                           kFrameMargin);
            } else {
                g.DrawRectangle(Pen(Color(kBareFrame), 1),
                                RectF(slice.left + 0.5f, 0.5f, static_cast<float>(w - 1),
                                      static_cast<float>(h - 1)));
            }
            CRect shown = area;
            shown.OffsetRect(i * w, 0);
            // An empty area is empty in every slice; the frame alone is drawn.
            if (shown.IsRectEmpty()) {
                continue;
            }
            // A dark 1-pixel edge is filled first, then the colour inside it.
            g.FillRectangle(Color(kAreaEdge), shown);
            shown.DeflateRect(1, 1);
            g.FillRectangle(Color(ArgbFromColorref(color_)), shown);
            if (i == 3) {
                // Slice 3 gets a translucent veil over the colour.
                g.FillRectangle(Color(kDisabledVeil), shown);
            }
        }
    }
    CopyMemDC(dc, state_ * w);
}

}  // namespace LumoUI

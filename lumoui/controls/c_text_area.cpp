/*
 * Paints an opaque fill, an optional one-pixel frame and a single line of title with GDI text
 * drawing, all into the control's cached image.
 */
#include "lumoui/controls/c_text_area.h"

#include "lumoui/gfx/graphics.h"
#include "lumoui/gfx/string_format.h"

namespace LumoUI {

CTextArea::CTextArea(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                     int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {}

const wchar_t* CTextArea::GetClassNameW() const {
    return L"CTextArea";
}

void CTextArea::SetFill(COLORREF fill) {
    fill_ = fill;
    UpdateControl(1, 0);
}

void CTextArea::SetFrame(int on, Color frame) {
    frame_ = on;
    frameColor_ = frame;
    UpdateControl(1, 0);
}

void CTextArea::DrawControl(HDC& dc, CRect) {
    if (!GetUpdate() && BeginMemDC(dc)) {
        HDC& cache = MemDC();
        const CRect all(0, 0, rect_.Width(), rect_.Height());
        CRect inner = all;
        if (frame_) {
            // The whole rectangle takes the frame colour; filling it shrunk by one pixel leaves
            // the frame as a border.
            Graphics(cache).FillRectangle(frameColor_, all);
            inner.DeflateRect(1, 1);
        }
        cache.FillSolidRect(inner, fill_);
        if (!title_.empty()) {
            unsigned format = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
            // hAlign_ 1 centres and 2 right-aligns, anything else aligns left; vAlign_ 4 and 8
            // pick centre and bottom, which GDI honours because the format is single-line.
            format |= hAlign_ == 1 ? DT_CENTER : hAlign_ == 2 ? DT_RIGHT : DT_LEFT;
            format |= vAlign_ == 4 ? DT_VCENTER : vAlign_ == 8 ? DT_BOTTOM : DT_TOP;
            cache.SelectFont(GetGDIFont());
            cache.SetBkMode(TRANSPARENT);
            // Disabled text is grey whatever the text colour.
            cache.SetTextColor(enabled_ ? textColor_.ToCOLORREF() : RGB(128, 128, 128));
            CRect text = inner;
            // Four pixels of padding on each side.
            text.DeflateRect(4, 0);
            cache.DrawText(title_, text, format);
        }
    }
    CopyMemDC(dc);
}

}  // namespace LumoUI

/*
 * Draws the title four times into a four-cell cache, once in each state's colour, and each paint
 * copies the cell for state_.
 */
#include "lumoui/controls/c_text_button.h"

#include "lumoui/core/control_factory.h"

namespace LumoUI {

CTextButton::CTextButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                         int enabled)
    : PushControl(parent, id, rect, title, visible, enabled) {
    hAlign_ = 1;
}

void CTextButton::SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled) {
    const Color colors[4] = {normal, hover, pressed, disabled};
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        // changed only records whether any colour differs; every colour is stored either way, and
        // an unchanged set skips the redraw.
        changed = changed || !(colors[i] == colors_[i]);
        colors_[i] = colors[i];
    }
    if (changed) {
        UpdateControl(1, 0);
    }
}

void CTextButton::DrawControl(HDC& dc, CRect) {
    const int w = rect_.Width();
    if (!GetUpdate() && BeginStateMemDC(dc, 4)) {
        Graphics g(MemDC());
        g.SetTextRenderingHint(renderingHint_);
        // Laid out once at the first cell and drawn at each cell's offset; the kept layout is
        // reused while the text, font, size and format stay the same.
        const TextLayout& title =
            text_.Get(g, title_, ControlTextFont(*this),
                      RectF(0, 0, static_cast<float>(w), static_cast<float>(rect_.Height())),
                      MakeStringFormat(kSingleLineFormat, HorizontalAlignment(hAlign_),
                                       VerticalAlignment(vAlign_)));
        for (int i = 0; i < 4; ++i) {
            g.DrawTextLayout(title, colors_[i], PointF(static_cast<float>(i * w), 0));
        }
    }
    CopyMemDC(dc, state_ * w);
}

LUMOUI_REGISTER_CONTROL(CTextButton)

}  // namespace LumoUI

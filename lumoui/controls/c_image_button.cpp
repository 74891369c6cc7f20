/*
 * Draws a button from its skin strip plus an optional centred icon: all kStates looks are rendered
 * side by side into one state cache, and the slice for state_ is copied out. Hover changes drive a
 * speech bubble that shows the title beside the button, but only while state_ is 1 and a tip mode
 * other than none is set.
 */
#include "lumoui/controls/c_image_button.h"

#include "lumoui/controls/speech_bubble.h"
#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"

namespace LumoUI {

CImageButton::CImageButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                           int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

CImageButton::~CImageButton() = default;

void CImageButton::DrawControl(HDC& dc, CRect) {
    const int w = rect_.Width();
    const int h = rect_.Height();
    // The cache is rebuilt only when GetUpdate reports it stale and BeginStateMemDC succeeds;
    // otherwise the looks drawn earlier are copied again as they are.
    if (!GetUpdate() && BeginStateMemDC(dc, kStates)) {
        Graphics g(MemDC());
        const CSize frameSize = GetImageSize();
        // The icon uses frame 0 of its own strip in every state; an empty rect means there is no
        // icon to draw.
        const CRect icon = StripFrame(icon_.get(), GetIconSize(), 0);
        for (int i = 0; i < kStates; ++i) {
            g.SetClip(CRect(i * w, 0, (i + 1) * w, h));  // nothing spills into the next look
            const CRect frame = StripFrame(image_, frameSize, i);
            if (!frame.IsRectEmpty()) {
                g.DrawImage(image_, CRect(CPoint(i * w, 0), frameSize), frame);
            }
            if (!icon.IsRectEmpty()) {
                // The icon is centred in its slice, then shifted 2 pixels right and 4 up; e.g.
                // with w 40 and iconWidth_ 16, x is i * 40 + 14.
                const CPoint at(i * w + (w - iconWidth_) / 2 + 2, (h - iconHeight_) / 2 - 4);
                g.DrawImage(icon_.get(), CRect(at, icon.Size()), icon);
            }
        }
    }
    // The look for state n lies at x = n * w in the cache.
    CopyMemDC(dc, state_ * w);
}

void CImageButton::OnHoverChanged() {
    if (tipMode_ == AIRBLADDER_NONE || title_.empty()) {
        return;
    }
    // Any state other than 1 hides the bubble, so leaving or pressing the button closes it.
    if (state_ != 1) {
        HideSpeechBubble(*this);
        return;
    }
    // Every mode other than AIRBLADDER_LEFT anchors the bubble at the right edge.
    const int x = tipMode_ == AIRBLADDER_LEFT ? rect_.left : rect_.right;
    ShowSpeechBubble(*this, title_, CPoint(x, rect_.top + rect_.Height() / 2), tipMode_);
}

LUMOUI_REGISTER_CONTROL(CImageButton)

}  // namespace LumoUI

/*
 * Draws the help button from its four-frame skin strip, and shows its title in the speech bubble
 * at its bottom-left corner while it is hovered. The four frames are rendered side by side into a
 * memory DC, and the frame of the current state is copied out.
 */
#include "lumoui/controls/c_help_button.h"

#include "lumoui/controls/speech_bubble.h"
#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

CHelpButton::CHelpButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                         int enabled)
    : PushControl(parent, id, rect, title, visible, enabled) {}

void CHelpButton::OnHoverChanged() {
    // Without a title, no bubble is shown or hidden.
    if (title_.empty()) {
        return;
    }
    if (state_ == 1) {
        ShowSpeechBubble(*this, title_, CPoint(rect_.left, rect_.bottom), kSpeechBubbleBelow);
    } else {
        HideSpeechBubble(*this);
    }
}

void CHelpButton::DrawControl(HDC& dc, CRect) {
    const int w = rect_.Width();
    // Frame i goes to x i*w; then the slice at state_ * w is copied, so with width 24 and state 2
    // the copy starts at x 48.
    if (!GetUpdate() && BeginStateMemDC(dc, 4)) {
        Graphics g(MemDC());
        for (int i = 0; i < 4; ++i) {
            const CRect frame = StripFrame(image_, GetImageSize(), i);
            if (!frame.IsRectEmpty()) {
                g.DrawImage(image_, CRect(i * w, 0, (i + 1) * w, rect_.Height()), frame);
            }
        }
    }
    CopyMemDC(dc, state_ * w);
}

LUMOUI_REGISTER_CONTROL(CHelpButton)

}  // namespace LumoUI

/*
 * Wraps the paint manager's bubble for one control. The anchor is turned from client to screen
 * pixels and the text is set with the button bubble kind. The bubble is shown under the control's
 * ID only when setting the message succeeded. Hiding passes the same ID.
 */
#include "lumoui/controls/speech_bubble.h"

#include "lumoui/core/paint_manager.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

// The kind the buttons give their bubble: it hides by itself after a while.
constexpr AIRBLADDER_TYPE kButtonBubble = static_cast<AIRBLADDER_TYPE>(5);

}  // namespace

void ShowSpeechBubble(MControl& control, const CString& text, CPoint anchor, int mode) {
    PaintManager* manager = control.GetManager();
    if (manager == nullptr || !::IsWindow(manager->GetPaintWnd())) {
        return;
    }
    POINT screen{anchor.x, anchor.y};
    ::ClientToScreen(manager->GetPaintWnd(), &screen);
    if (manager->SetAirBladderMsg(text.c_str(), screen.x, screen.y, kButtonBubble,
                                  static_cast<AIRBLADDER_MODE>(mode))) {
        manager->ShowAirBladder(1, control.GetControlID());
    }
}

void HideSpeechBubble(MControl& control) {
    if (PaintManager* manager = control.GetManager()) {
        manager->ShowAirBladder(0, control.GetControlID());
    }
}

}  // namespace LumoUI

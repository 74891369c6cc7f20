#include "lumoui/controls/speech_bubble.h"

#include "lumoui/core/paint_manager.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

void ShowSpeechBubble(MControl& control, const CString& text, CPoint anchor, int) {
    PaintManager* manager = control.GetManager();
    if (manager == nullptr || !::IsWindow(manager->GetPaintWnd())) {
        return;
    }
    control.SetTooltip(text, CRect(anchor, CSize(1, 1)));
}

void HideSpeechBubble(MControl& control) {
    PaintManager* manager = control.GetManager();
    if (manager != nullptr && manager->GetTooltipCtrlID() == control.GetControlID()) {
        control.ClearTooltip();
    }
}

}  // namespace LumoUI

// The window's speech bubble (MAirBladder) as the buttons use it: a text pointing at a point of
// the control's window (client pixels), beside it on the side the mode says.
#pragma once

#include "lumoui/base/cstring.h"
#include "lumoui/base/geometry.h"

namespace LumoUI {

class MControl;

// Sides of the anchor the bubble sits on.
constexpr int kSpeechBubbleRight = 1;
constexpr int kSpeechBubbleLeft = 2;
constexpr int kSpeechBubbleBelow = 3;

// Shows `text` in the bubble of `control`'s window, anchored at `anchor` (client pixels).
void ShowSpeechBubble(MControl& control, const CString& text, CPoint anchor, int mode);
// Hides the bubble when `control` showed it.
void HideSpeechBubble(MControl& control);

}  // namespace LumoUI

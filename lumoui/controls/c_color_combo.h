// The face of a colour drop-down: its skin frame (a four-state strip like a combo box's,
// with the drop button at its right end) and, inside it, an area in the chosen colour. It
// presses and clicks as a push button (MN_PRESSED, MN_CLICKED); what drops down on a click
// is its owner's choice.
#pragma once

#include "lumoui/base/colors.h"
#include "lumoui/controls/push_control.h"

namespace LumoUI {

class LUMOUI_API CColorCombo : public PushControl {
public:
    static constexpr int kStates = 4;
    // Margins of the skin frame's nine-grid; the right one keeps the drop button whole.
    static constexpr int kFrameMargin = 4;
    static constexpr int kAreaInset = 6;

    CColorCombo(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                int enabled);

    void DrawControl(HDC& dc, CRect clip) override;

    // The colour shown (its 24 colour bits); a change rebuilds the looks.
    void SetAreaColor(COLORREF color);
    COLORREF GetAreaColor() const { return color_; }
    // Where the colour area lies, in window coordinates: inside the frame, left of the drop
    // button (a square as high as the control).
    CRect GetAreaRect() const;

private:
    COLORREF color_ = RGB(255, 255, 255);
};

}  // namespace LumoUI

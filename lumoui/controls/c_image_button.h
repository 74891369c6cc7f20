// The image button: each frame of its skin strip at natural size at its top-left corner (the
// close and minimise buttons of a window, the tool buttons of lists), an optional icon centred
// on it, no title. With a tip mode, its title shows in the window's speech bubble beside it
// while it is hovered.
#pragma once

#include "lumoui/controls/m_button.h"
#include "lumoui/core/air_bladder_types.h"

namespace LumoUI {

class LUMOUI_API CImageButton : public MButton {
public:
    CImageButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                 int enabled);
    ~CImageButton() override;

    void DrawControl(HDC& dc, CRect clip) override;

    // Where the speech bubble points from: the button's right edge (AIRBLADDER_RIGHT) or its
    // left edge (AIRBLADDER_LEFT); none by default.
    void SetAlrBladderMode(AIRBLADDER_MODE mode) { tipMode_ = mode; }
    AIRBLADDER_MODE GetAlrBladderMode() const { return tipMode_; }

protected:
    // Shows the title in the bubble while hovered, hides it otherwise.
    void OnHoverChanged() override;

private:
    AIRBLADDER_MODE tipMode_ = AIRBLADDER_NONE;
};

}  // namespace LumoUI

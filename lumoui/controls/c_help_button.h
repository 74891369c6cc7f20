// A small help button: its skin image (a 4-frame state strip) stretched over it; while it is
// hovered its title shows in the window's speech bubble below its top-left corner. It presses
// and clicks as the push button does.
#pragma once

#include "lumoui/controls/push_control.h"

namespace LumoUI {

class LUMOUI_API CHelpButton : public PushControl {
public:
    CHelpButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                int enabled);

    void DrawControl(HDC& dc, CRect clip) override;

protected:
    void OnHoverChanged() override;
};

}  // namespace LumoUI

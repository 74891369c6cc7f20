// A button that is only its title, in one colour per state; it presses and clicks as the push
// button does.
#pragma once

#include "lumoui/controls/cached_text.h"
#include "lumoui/controls/push_control.h"

namespace LumoUI {

class LUMOUI_API CTextButton : public PushControl {
public:
    CTextButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                int enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    void SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled);

private:
    Color colors_[4] = {Color(0xFECCCCCC), Color(0xFEFEDB00), Color(0xFEA0A0A0), Color(0xFE808080)};
    CachedText text_;
};

}  // namespace LumoUI

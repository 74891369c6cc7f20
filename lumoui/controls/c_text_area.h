// A filled area with a title drawn on it: an opaque fill (optionally framed) and the title in
// the control's face, colour and alignment. Made directly, not by the factories.
#pragma once

#include "lumoui/core/m_control_font.h"

namespace LumoUI {

class LUMOUI_API CTextArea : public MControlFont {
public:
    CTextArea(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible, int enabled);

    const wchar_t* GetClassNameW() const override;  // "CTextArea"
    void DrawControl(HDC& dc, CRect clip) override;

    void SetFill(COLORREF fill);
    COLORREF GetFill() const { return fill_; }
    // A 1-pixel frame around the fill.
    void SetFrame(int on, Color frame);

private:
    COLORREF fill_ = RGB(40, 48, 60);
    int frame_ = 0;
    Color frameColor_{0xFF050505};
};

}  // namespace LumoUI

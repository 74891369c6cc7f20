// A row of the preset colour swatches (group "clr_palette_group"), square and as high as the
// control, 6 pixels apart. Pressing one selects its colour and notifies MN_COLORCHANGED
// (lparam = COLORREF).
#pragma once

#include "lumoui/base/colors.h"
#include "lumoui/core/m_panel.h"

namespace LumoUI {

class CColorButton;

class LUMOUI_API CColorSelect : public MPanel {
public:
    static constexpr int kGap = 6;
    // Identifiers of the swatches: kFirstId + index (1 and 2 are the panel's scroll bars).
    static constexpr UINT kFirstId = 10;

    CColorSelect(MObject* parent, UINT id, CRect rect, int visible);

    // Adds the swatches.
    void InitControl(PaintManager* manager) override;
    void SetControlRect(CRect rect) override;
    // A swatch's press selects its colour; the swatches' own notifications stay inside.
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;

    // Selects the swatch at `index` and its colour without notifying; 0 for an index
    // outside the row (nothing changes).
    int SetColorIndex(int index);
    // The index of the checked swatch; -1 when none is.
    int GetColorIndex() const;
    // Selects `color` (its 24 colour bits), checking the swatch that shows it or none.
    void SetSelectColor(COLORREF color);
    COLORREF GetSelectColor() const { return color_; }
    CColorButton* GetSwatch(int index) const;

private:
    void PlaceSwatches();

    COLORREF color_ = RGB(255, 0, 0);
    CColorButton* swatches_[8] = {};
};

}  // namespace LumoUI

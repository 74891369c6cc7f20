// A complete colour panel, 310 x 215 pixels: a hue/saturation palette with its brightness
// bar, a swatch of the chosen colour (group "clr_sel_group"), number fields for red, green
// and blue (0-255), a field for the colour written as six hexadecimal digits, and a row of
// eight preset swatches (group "clr_palette_group"). A change in any of them brings the
// others into step and notifies MN_COLORCHANGED (lparam = COLORREF).
#pragma once

#include "lumoui/base/colors.h"
#include "lumoui/core/m_panel.h"

namespace LumoUI {

class CColorButton;
class MEdit;
class MPalette;
class MSpinButton;

class LUMOUI_API CColorPalette : public MPanel {
public:
    // Identifiers of the parts (1 and 2 are the panel's scroll bars).
    static constexpr UINT kPaletteId = 10;
    static constexpr UINT kSelectedId = 11;
    static constexpr UINT kFirstLabelId = 12;  // "R", "G", "B", "#"
    static constexpr UINT kFirstSpinId = 16;   // red, green, blue
    static constexpr UINT kHexId = 19;
    static constexpr UINT kFirstPresetId = 20;  // eight swatches

    CColorPalette(MObject* parent, UINT id, CRect rect, int visible);

    // Builds the parts.
    void InitControl(PaintManager* manager) override;
    void SetControlRect(CRect rect) override;
    // The parts' notifications stay inside; a change of colour is reported as the panel's.
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;

    // Shows `color` (its 24 colour bits) in every part without notifying.
    void SetSelectColor(COLORREF color);
    COLORREF GetSelectColor() const { return color_; }

    MPalette* GetPalette() const { return palette_; }
    MSpinButton* GetSpin(int channel) const;  // 0 red, 1 green, 2 blue
    MEdit* GetHexEdit() const { return hex_; }
    CColorButton* GetPreset(int index) const;

    // "rrggbb" of a colour; a text of exactly six hexadecimal digits as a colour (false,
    // and `color` unchanged, for anything else).
    static CString HexText(COLORREF color);
    static bool ParseHex(const CString& text, COLORREF* color);

private:
    void Place();
    // Shows `color` in every part except the one with identifier `from`.
    void Show(COLORREF color, UINT from);
    void Choose(COLORREF color, UINT from);

    COLORREF color_ = RGB(255, 0, 0);
    bool syncing_ = false;
    MPalette* palette_ = nullptr;
    CColorButton* selected_ = nullptr;
    MControl* labels_[4] = {};
    MSpinButton* spins_[3] = {};
    MEdit* hex_ = nullptr;
    CColorButton* presets_[8] = {};
};

}  // namespace LumoUI

/*
 * Builds a colour chooser panel with a palette, a bordered swatch showing the chosen colour, R/G/B
 * spin fields, a hex field and a row of preset swatches. The parts are created once in InitControl
 * and placed at fixed offsets from the panel's corner. Every report from a part arrives through
 * OnMessage and goes through Choose, which drops repeats, pushes the colour to the other parts
 * through Show and notifies MN_COLORCHANGED. Show sets syncing_ while it writes the parts, so
 * their own reports are dropped instead of looping back.
 */
#include "lumoui/controls/c_color_palette.h"

#include <cwctype>
#include <memory>

#include "lumoui/base/format.h"
#include "lumoui/controls/c_color_button.h"
#include "lumoui/controls/m_edit.h"
#include "lumoui/controls/m_palette.h"
#include "lumoui/controls/m_spin_button.h"
#include "lumoui/controls/m_text.h"
#include "lumoui/controls/preset_colors.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/notifications.h"

namespace LumoUI {

namespace {

constexpr const wchar_t* kSelectedGroup = L"clr_sel_group";
constexpr const wchar_t* kLabels[] = {L"R", L"G", L"B", L"#"};
constexpr int kRowTop = 62;  // the first row of fields
constexpr int kRowPitch = 30;
constexpr int kPresetSize = 24;
constexpr int kPresetPitch = 30;

int Channel(COLORREF color, int channel) {
    // Channel 0 is red, 1 green; any other value reads blue.
    return channel == 0 ? GetRValue(color) : channel == 1 ? GetGValue(color) : GetBValue(color);
}

COLORREF WithChannel(COLORREF color, int channel, int value) {
    int rgb[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
    rgb[channel] = value;
    return RGB(rgb[0], rgb[1], rgb[2]);
}

// A rectangle at (x, y) from the panel's top-left corner.
CRect At(const CRect& panel, int x, int y, int width, int height) {
    // Example: a panel at (100, 50) and (10, 185, 24, 24) give the rectangle 110–134 by 235–259.
    return CRect(panel.left + x, panel.top + y, panel.left + x + width, panel.top + y + height);
}

}  // namespace

CColorPalette::CColorPalette(MObject* parent, UINT id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible) {
    SetEnableScroll(0);
}

CString CColorPalette::HexText(COLORREF color) {
    return Format(L"%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
}

bool CColorPalette::ParseHex(const CString& text, COLORREF* color) {
    // Exactly six characters, for instance "ff8000"; anything shorter or longer is rejected.
    if (text.size() != 6) {
        return false;
    }
    int value = 0;
    for (wchar_t c : text) {
        // iswxdigit can accept non-ASCII digits in some locales; the 0x7F test keeps to ASCII hex.
        if (!std::iswxdigit(static_cast<wint_t>(c)) || c > 0x7F) {
            return false;
        }
        value = value * 16 + (c <= L'9' ? c - L'0' : (std::towlower(c) - L'a' + 10));
    }
    *color = RGB(value >> 16, value >> 8, value);
    return true;
}

void CColorPalette::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    if (palette_ != nullptr) {
        // The parts are created once; a later InitControl only reruns the base panel's.
        return;
    }
    palette_ = static_cast<MPalette*>(
        AddControl(std::make_unique<MPalette>(this, kPaletteId, CRect(), visible_)));
    selected_ = static_cast<CColorButton*>(
        AddControl(std::make_unique<CColorButton>(this, kSelectedId, CRect(), visible_, 1)));
    selected_->SetGroupName(kSelectedGroup);
    selected_->SetVisibleBorder(true);
    // The selected swatch has its own group name and is checked with SetControlCheck, which does
    // not touch any group.
    selected_->SetControlCheck(1);
    for (int i = 0; i < 4; ++i) {
        labels_[i] = AddControl(std::make_unique<MText>(this, kFirstLabelId + static_cast<UINT>(i),
                                                        CRect(), kLabels[i], visible_));
    }
    for (int i = 0; i < 3; ++i) {
        spins_[i] = static_cast<MSpinButton*>(AddControl(std::make_unique<MSpinButton>(
            this, kFirstSpinId + static_cast<UINT>(i), CRect(), visible_, 1)));
        spins_[i]->SetRange(0, 255);
        spins_[i]->SetImage(L"img_edit.png", 4);
    }
    hex_ = static_cast<MEdit*>(
        AddControl(std::make_unique<MEdit>(this, kHexId, CRect(), L"", visible_, 1)));
    // Six characters, one hex colour.
    hex_->SetLimitText(6);
    hex_->SetImage(L"img_edit.png", 4);
    for (int i = 0; i < kPresetColorCount; ++i) {
        presets_[i] = static_cast<CColorButton*>(AddControl(std::make_unique<CColorButton>(
            this, kFirstPresetId + static_cast<UINT>(i), CRect(), visible_, 1)));
        presets_[i]->SetColor(kPresetColors[i]);
        presets_[i]->SetGroupName(kPresetGroup);
    }
    // Placed and filled only after every part exists, since Place and Show reach all of them.
    Place();
    Show(color_, 0);
}

void CColorPalette::Place() {
    // No parts exist before InitControl.
    if (palette_ == nullptr) {
        return;
    }
    const CRect& r = rect_;
    palette_->SetRect(At(r, 10, 10, 180, 170));
    selected_->SetRect(At(r, 205, 10, 40, 40));
    for (int i = 0; i < 4; ++i) {
        // Rows sit 30 pixels apart from y = 62: 62, 92, 122 and 152. The hex field takes the
        // fourth row.
        labels_[i]->SetRect(At(r, 205, kRowTop + i * kRowPitch, 18, 24));
    }
    for (int i = 0; i < 3; ++i) {
        spins_[i]->SetRect(At(r, 225, kRowTop + i * kRowPitch, 70, 24));
    }
    hex_->SetRect(At(r, 225, kRowTop + 3 * kRowPitch, 80, 24));
    for (int i = 0; i < kPresetColorCount; ++i) {
        // Presets are 24 pixels wide, 30 apart from x = 10; preset 2 spans 70 to 94.
        presets_[i]->SetRect(At(r, 10 + i * kPresetPitch, 185, kPresetSize, kPresetSize));
    }
}

void CColorPalette::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    Place();
}

MSpinButton* CColorPalette::GetSpin(int channel) const {
    return channel >= 0 && channel < 3 ? spins_[channel] : nullptr;
}

CColorButton* CColorPalette::GetPreset(int index) const {
    return index >= 0 && index < kPresetColorCount ? presets_[index] : nullptr;
}

void CColorPalette::SetSelectColor(COLORREF color) {
    // Only the 24 colour bits are kept. Set from outside, the colour is shown without
    // MN_COLORCHANGED.
    Show(color & 0xFFFFFF, 0);
}

void CColorPalette::Show(COLORREF color, UINT from) {
    // Stored even before the parts exist, so InitControl shows it when it builds them.
    color_ = color;
    if (palette_ == nullptr) {
        return;
    }
    // The parts report what is set here as if typed or picked: those reports are not news.
    syncing_ = true;
    // The part that reported the change is not written back, so the palette's own pick and the hex
    // text being typed stay as they are.
    if (from != kPaletteId) {
        palette_->SetSelectColor(color);
    }
    selected_->SetColor(color);
    for (int i = 0; i < 3; ++i) {
        spins_[i]->SetValue(Channel(color, i));
    }
    if (from != kHexId) {
        hex_->SetTitle(HexText(color).c_str());
    }
    for (CColorButton* preset : presets_) {
        // Only a preset of exactly this colour is checked; the others are cleared without any
        // group reset.
        preset->SetControlCheck(preset->GetColor() == color ? 1 : 0);
    }
    syncing_ = false;
}

void CColorPalette::Choose(COLORREF color, UINT from) {
    color &= 0xFFFFFF;
    // Masked first, so a repeat of the current colour, in any top byte, sends no MN_COLORCHANGED.
    if (color == color_) {
        return;
    }
    Show(color, from);
    SendMessageW(MN_COLORCHANGED, 0, static_cast<LPARAM>(color_));
}

LRESULT CColorPalette::OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    // Ids from kPaletteId up to the last preset belong to the parts; anything else goes to the
    // base panel.
    if (id < kPaletteId || id >= kFirstPresetId + kPresetColorCount) {
        return MPanel::OnMessage(id, code, wparam, lparam);
    }
    // Reports raised by Show's own writes are dropped here.
    if (syncing_) {
        return 0;
    }
    if (id == kPaletteId && code == MN_COLORCHANGED) {
        Choose(static_cast<COLORREF>(lparam), id);
    } else if (id >= kFirstSpinId && id < kFirstSpinId + 3 && code == MN_VALUECHANGED) {
        // wparam carries the spin's new value; only that channel of the current colour is
        // replaced.
        Choose(WithChannel(color_, static_cast<int>(id - kFirstSpinId), static_cast<int>(wparam)),
               id);
    } else if (id == kHexId && code == MN_TEXTCHANGED) {
        COLORREF typed = 0;
        // Partial or invalid text is ignored, and the colour stays, until the field holds six hex
        // digits.
        if (ParseHex(hex_->GetEditText(), &typed)) {
            Choose(typed, id);
        }
    } else if (id == kHexId && code == MN_EDITEND) {
        // Whatever was left half-typed shows the chosen colour again.
        syncing_ = true;
        hex_->SetTitle(HexText(color_).c_str());
        syncing_ = false;
    } else if (id >= kFirstPresetId && code == MN_PRESSED) {
        // The preset's index is its id's offset from kFirstPresetId.
        Choose(presets_[id - kFirstPresetId]->GetColor(), id);
    }
    return 0;
}

LUMOUI_REGISTER_CONTROL(CColorPalette)

}  // namespace LumoUI

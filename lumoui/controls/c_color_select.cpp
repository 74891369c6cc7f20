/*
 * Builds a row of preset colour swatches as child buttons and lays them out as squares as high as
 * the panel. It keeps checked only the swatch or swatches whose colour equals the current one.
 * InitControl creates and places them once, and SetControlRect places them again on a resize.
 * OnMessage turns a swatch's press into the panel's colour-change notification and passes every
 * other identifier to the panel. color_ is set in three ways: directly, by index, or by a press.
 */
#include "lumoui/controls/c_color_select.h"

#include <memory>

#include "lumoui/controls/c_color_button.h"
#include "lumoui/controls/preset_colors.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/notifications.h"

namespace LumoUI {

CColorSelect::CColorSelect(MObject* parent, UINT id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible) {
    SetEnableScroll(0);
}

void CColorSelect::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    // A second InitControl finds the swatches already built and stops here, so no second row is
    // added.
    if (swatches_[0] != nullptr) {
        return;
    }
    for (int i = 0; i < kPresetColorCount; ++i) {
        auto* swatch = static_cast<CColorButton*>(AddControl(std::make_unique<CColorButton>(
            this, kFirstId + static_cast<UINT>(i), CRect(), visible_, 1)));
        swatch->SetColor(kPresetColors[i]);
        swatch->SetGroupName(kPresetGroup);
        swatches_[i] = swatch;
    }
    PlaceSwatches();
    // Applies the colour held before the swatches existed, checking the swatch that shows it.
    SetSelectColor(color_);
}

void CColorSelect::PlaceSwatches() {
    const int size = rect_.Height();
    for (int i = 0; i < kPresetColorCount; ++i) {
        if (swatches_[i] != nullptr) {
            // With a height of 24, swatch 2 starts 2 x (24 + 6) = 60 pixels from the left edge.
            const int left = rect_.left + i * (size + kGap);
            swatches_[i]->SetRect(CRect(left, rect_.top, left + size, rect_.top + size));
        }
    }
}

void CColorSelect::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    PlaceSwatches();
}

CColorButton* CColorSelect::GetSwatch(int index) const {
    return index >= 0 && index < kPresetColorCount ? swatches_[index] : nullptr;
}

int CColorSelect::SetColorIndex(int index) {
    CColorButton* swatch = GetSwatch(index);
    if (swatch == nullptr) {
        return 0;
    }
    color_ = swatch->GetColor();
    for (CColorButton* other : swatches_) {
        other->SetControlCheck(other == swatch ? 1 : 0);
    }
    return 1;
}

int CColorSelect::GetColorIndex() const {
    for (int i = 0; i < kPresetColorCount; ++i) {
        if (swatches_[i] != nullptr && swatches_[i]->GetCheck()) {
            return i;
        }
    }
    return -1;
}

void CColorSelect::SetSelectColor(COLORREF color) {
    // Only the low 24 bits count, so 0xFF0000FF is kept as 0x0000FF and can match a swatch.
    color_ = color & 0xFFFFFF;
    for (CColorButton* swatch : swatches_) {
        if (swatch != nullptr) {
            swatch->SetControlCheck(swatch->GetColor() == color_ ? 1 : 0);
        }
    }
}

LRESULT CColorSelect::OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    // Identifiers below kFirstId give a negative index, which GetSwatch rejects, so the scroll
    // bars (1 and 2) still reach the panel.
    const int index = static_cast<int>(id) - static_cast<int>(kFirstId);
    if (GetSwatch(index) == nullptr) {
        return MPanel::OnMessage(id, code, wparam, lparam);
    }
    if (code == MN_PRESSED) {
        color_ = swatches_[index]->GetColor();
        SendMessageW(MN_COLORCHANGED, 0, static_cast<LPARAM>(color_));
    }
    // Every other notification from a swatch ends here.
    return 0;
}

LUMOUI_REGISTER_CONTROL(CColorSelect)

}  // namespace LumoUI

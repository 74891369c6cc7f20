// The preset colours of the toolkit's colour panels, in the order their swatches show them.
#pragma once

#include "lumoui/base/colors.h"

namespace LumoUI {

inline constexpr COLORREF kPresetColors[] = {
    RGB(255, 0, 0),   RGB(255, 128, 0), RGB(255, 255, 0), RGB(0, 255, 0),
    RGB(0, 255, 255), RGB(0, 0, 255),   RGB(128, 0, 255), RGB(255, 255, 255),
};
inline constexpr int kPresetColorCount = 8;

// The group of the preset swatches.
inline constexpr const wchar_t* kPresetGroup = L"clr_palette_group";

}  // namespace LumoUI

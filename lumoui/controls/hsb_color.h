// Colours as hue (degrees, 0-359), saturation and brightness (both out of 200), the scale
// the hue/saturation palette works in.
#pragma once

#include "lumoui/base/colors.h"
#include "lumoui/base/lumoui_export.h"

namespace LumoUI {

struct HsbColor {
    static constexpr int kHues = 360;
    static constexpr int kFull = 200;  // full saturation and full brightness

    int hue = 0;
    int saturation = 0;
    int brightness = 0;

    bool operator==(const HsbColor&) const = default;
};

// Values outside their scales are taken modulo 360 (hue) or limited to 0-200.
LUMOUI_API COLORREF HsbToColorref(HsbColor hsb);
// Greys have hue 0; black has saturation 0.
LUMOUI_API HsbColor ColorrefToHsb(COLORREF color);

}  // namespace LumoUI

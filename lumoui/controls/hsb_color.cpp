/*
 * Converts between COLORREF and HsbColor with the hexcone model, scaling saturation and brightness
 * to 0-200 rather than 0-1.
 */
#include "lumoui/controls/hsb_color.h"

#include <algorithm>
#include <cmath>

namespace LumoUI {

COLORREF HsbToColorref(HsbColor hsb) {
    // The added kHues handles negative remainders: -30 becomes 330 and 720 becomes 0.
    const int hue = ((hsb.hue % HsbColor::kHues) + HsbColor::kHues) % HsbColor::kHues;
    const double s = std::clamp(hsb.saturation, 0, HsbColor::kFull) / double{HsbColor::kFull};
    const double v = std::clamp(hsb.brightness, 0, HsbColor::kFull) / double{HsbColor::kFull};
    const double sector = hue / 60.0;
    // Since hue stays below 360, i is 0-5. Sector 0 keeps the defaults r = v, g = t, b = p.
    const int i = static_cast<int>(sector);
    const double f = sector - i;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    double r = v;
    double g = t;
    double b = p;
    // Example: hue 120 at full saturation and brightness gives i = 2, f = 0, p = t = 0, so RGB(0,
    // 255, 0).
    switch (i) {
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        case 5:
            r = v, g = p, b = q;
            break;
        default:
            break;
    }
    const auto channel = [](double c) { return static_cast<int>(std::lround(c * 255)); };
    return RGB(channel(r), channel(g), channel(b));
}

HsbColor ColorrefToHsb(COLORREF color) {
    const int r = GetRValue(color);
    const int g = GetGValue(color);
    const int b = GetBValue(color);
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    const int range = high - low;
    HsbColor hsb;
    // 255 maps to 200, and 128 maps to 100 (100.4 rounded).
    hsb.brightness = static_cast<int>(std::lround(high * double{HsbColor::kFull} / 255));
    hsb.saturation =
        high == 0 ? 0 : static_cast<int>(std::lround(range * double{HsbColor::kFull} / high));
    if (range == 0) {
        return hsb;
    }
    double h = 0;
    if (high == r) {
        h = 60.0 * (g - b) / range;
    } else if (high == g) {
        h = 60.0 * (b - r) / range + 120;
    } else {
        h = 60.0 * (r - g) / range + 240;
    }
    // A negative h from the red sector and a rounded 360 both wrap. For magenta, red wins the tie,
    // h = -60, and the hue is 300.
    hsb.hue =
        (static_cast<int>(std::lround(h)) % HsbColor::kHues + HsbColor::kHues) % HsbColor::kHues;
    return hsb;
}

}  // namespace LumoUI

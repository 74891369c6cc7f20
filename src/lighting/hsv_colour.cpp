/*
 * Converts hue, saturation and value to a colour in integer arithmetic. Saturation is scaled by
 * 256 and the position within a 60-degree sector by 60.
 */
#include "lighting/hsv_colour.h"

#include <algorithm>

COLORREF HsvColour(int hue, int saturation, int value) {
    // The second modulo maps negative hues into 0 to 359; for example -30 gives -30 + 360 = 330.
    const int h = ((hue % 360) + 360) % 360;
    const int s = std::clamp(saturation, 0, 255);
    const int v = std::clamp(value, 0, 255);
    if (s == 0) {
        return RGB(v, v, v);
    }
    // Hue 90 gives sector 1 and within 30, so the colour is (q, v, p).
    const int sector = h / 60;
    const int within = h - 60 * sector;
    // 15360 = 256 x 60: the fraction of the sector in the same integer scale as p.
    const int p = v * (256 - s) / 256;
    const int q = v * (15360 - s * within) / 15360;
    const int t = v * (15360 - s * (60 - within)) / 15360;
    switch (sector) {
        case 0:
            return RGB(v, t, p);
        case 1:
            return RGB(q, v, p);
        case 2:
            return RGB(p, v, t);
        case 3:
            return RGB(p, q, v);
        case 4:
            return RGB(t, p, v);
        default:
            return RGB(v, p, q);
    }
}

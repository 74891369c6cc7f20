// The visualizer's integer HSV to colour conversion: six sectors of 60 degrees.
#pragma once

#include "lumoui/base/colors.h"

// Hue in degrees (taken modulo 360), saturation and value 0 to 255; saturation 0 gives grey.
COLORREF HsvColour(int hue, int saturation, int value);

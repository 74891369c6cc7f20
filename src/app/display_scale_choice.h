// The display scale the user chose for the program: the environment variable BRIMLOW_SCALE
// for one run, else the "scale" value of the settings file. Without either the desktop's
// scale holds (the Xft.dpi resource on X11 displays).
#pragma once

#include <optional>

#include "lumoui/base/cstring.h"

// The chosen scale rounded to a quarter between 1 and 4; none when neither source holds a
// positive number ("1.5", "2"). The environment wins over the settings file.
std::optional<double> ChooseDisplayScale(const char* environmentValue,
                                         const std::optional<CString>& settingValue);

// Reads both sources (the settings key named `programName`) and hands a chosen scale to the
// window system. Before the first window is made.
void ApplyDisplayScaleChoice(const CString& programName);

// One entry of a combo box and of its drop-down list.
#pragma once

#include "lumoui/base/cstring.h"
#include "lumoui/base/geometry.h"
#include "lumoui/gfx/color.h"

namespace LumoUI {

struct ComboItem {
    CString text;
    CString icon;  // an image path kept with the item; the list does not draw it
    Color color{0xFF000000};
    long data = 0;
    CRect rect;  // where the drop-down list drew the row last (window coordinates)
};

}  // namespace LumoUI

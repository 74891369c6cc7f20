// Where a pop-up goes: where it was asked to be when it fits the work area, else on the other
// side of its anchor, else pushed inside; each direction on its own.
#pragma once

#include "lumoui/base/geometry.h"
#include "lumoui/base/lumoui_export.h"

namespace LumoUI {

// `preferred` where it fits the work area across (and down); else `alternative` (the place on
// the other side of the anchor) where that fits; else `preferred` moved inside the work area
// (its left or top edge kept inside when it is larger than the work area).
LUMOUI_API CRect FitPopup(const CRect& preferred, const CRect& alternative, const CRect& workArea);

// The work area of the monitor that holds `pt`.
LUMOUI_API CRect WorkAreaAt(CPoint pt);

}  // namespace LumoUI

/*
 * Places a pop-up rectangle inside a monitor's work area, deciding across and down separately: the
 * preferred start, then the alternative, then a clamp.
 */
#include "lumoui/controls/popup_placement.h"

#include <algorithm>

#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

// One direction: the start of the span of `length` from `preferred` or `alternative`.
int FitSpan(int preferred, int alternative, int length, int low, int high) {
    if (preferred >= low && preferred + length <= high) {
        return preferred;
    }
    if (alternative >= low && alternative + length <= high) {
        return alternative;
    }
    // high - length is applied first and low last, so a span longer than the area starts at low;
    // low 0, high 800, length 300, preferred 600 gives 500.
    return std::max(low, std::min(preferred, high - length));
}

}  // namespace

CRect FitPopup(const CRect& preferred, const CRect& alternative, const CRect& workArea) {
    const int width = preferred.Width();
    const int height = preferred.Height();
    const int x = FitSpan(preferred.left, alternative.left, width, workArea.left, workArea.right);
    const int y = FitSpan(preferred.top, alternative.top, height, workArea.top, workArea.bottom);
    return CRect(x, y, x + width, y + height);
}

CRect WorkAreaAt(CPoint pt) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // An empty rectangle comes back when the monitor info cannot be read.
    if (!::GetMonitorInfoW(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &info)) {
        return CRect();
    }
    return info.rcWork;
}

}  // namespace LumoUI

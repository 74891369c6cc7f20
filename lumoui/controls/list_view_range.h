// Which rows of a scrolled list of equal rows are drawn, and how their cache is placed: the
// lists lay out and draw only the rows in view, into a cache that starts at the first of them,
// and copy it to the window from the pixel row that the scrolling puts at the list's top.
#pragma once

#include <algorithm>

namespace LumoUI {

struct ListViewRange {
    int offset = 0;       // content pixels scrolled past the list's top
    int first = 0;        // first row drawn
    int last = 0;         // last row drawn (0 for a list without rows)
    int copyOffset = 0;   // the cache's pixel row shown at the list's top
    int cacheHeight = 0;  // at least the list's height
};

// A bar position between 0 and `maximum` as content pixels scrolled: the content's overhang
// times position / maximum, in 64 bits (a long list's height times its position passes 2^31);
// 0 while the rows fit or the maximum is below 1.
inline int ListScrollOffset(int contentHeight, int visibleHeight, int position, int maximum) {
    if (maximum < 1 || contentHeight <= visibleHeight) {
        return 0;
    }
    const long long overhang = static_cast<long long>(contentHeight) - visibleHeight;
    const long long offset = overhang * std::clamp(position, 0, maximum) / maximum;
    return static_cast<int>(offset);
}

inline ListViewRange ComputeListViewRange(int rows, int rowHeight, int visibleHeight, int position,
                                          int maximum) {
    ListViewRange view;
    const int height = std::max(1, rowHeight);
    const int visible = std::max(0, visibleHeight);
    const long long content = static_cast<long long>(std::max(0, rows)) * height;
    view.offset = ListScrollOffset(static_cast<int>(std::min<long long>(content, 0x7FFFFFFF)),
                                   visible, position, maximum);
    view.first = std::max(0, view.offset / height);
    view.last = std::max(0, std::min(rows - 1, (visible + view.offset) / height));
    view.first = std::min(view.first, view.last);
    view.copyOffset = std::max(0, view.offset - view.first * height);
    view.cacheHeight =
        std::max({visible, (view.last - view.first + 1) * height, view.copyOffset + visible});
    return view;
}

}  // namespace LumoUI

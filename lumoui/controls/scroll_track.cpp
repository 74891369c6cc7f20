/*
 * Integer arithmetic for a scroll bar along one axis, with no state. PlaceThumb turns a position
 * into a thumb, PositionAt turns a dragged thumb back into a position, and PageDistance and
 * LimitMove size and bound the thumb's moves. Products are taken in long long before dividing.
 */
#include "lumoui/controls/scroll_track.h"

#include <algorithm>

namespace LumoUI {

namespace {

constexpr int kLongThumb = 100;
constexpr int kShortBarRoom = 50;

}  // namespace

int DerivedPage(int length, int maximum) {
    // Length 30 with maximum 1000: 300 < 1000, so the page is 100. Length 200 gives 2000, so the
    // page stays 200.
    return static_cast<long long>(length) * 10 < maximum ? maximum / 10 : length;
}

ThumbPlace PlaceThumb(int start, int end, int maximum, int position, int page, long long scale) {
    const int track = std::max(0, end - start);
    ThumbPlace place;
    int thumb = maximum > 0 ? static_cast<int>(std::min<long long>(
                                  static_cast<long long>(page) * track / maximum, track))
                            : track;
    if (thumb < kLongThumb) {
        // Track 120 gives 70 (120 - 50) and track 300 gives 100. Track 40 gives -10, which the
        // next step replaces with 20.
        thumb = track - kShortBarRoom <= kLongThumb ? track - kShortBarRoom : kLongThumb;
    }
    if (thumb < 1) {
        thumb = track / 2;  // a bar of 50 pixels or less
    }
    place.length = std::clamp(thumb, 0, track);
    const int travel = track - place.length;
    place.position = position;
    if (position <= 0 || scale <= 0 || travel <= 0) {
        place.start = start;
        place.position = std::max(0, position);
        if (travel <= 0 || scale <= 0) {
            place.position = 0;
        }
        return place;
    }
    const long long offset = static_cast<long long>(position) * travel / scale;
    if (offset >= travel) {
        // Past the end: the thumb ends with the bar, and the position is what it shows there.
        place.start = start + travel;
        // This equals scale, so the position reported is the end of the range.
        place.position = static_cast<int>(static_cast<long long>(travel) * scale / travel);
        return place;
    }
    place.start = start + static_cast<int>(offset);
    return place;
}

int PositionAt(int thumbStart, int start, int end, int thumbLength, int maximum) {
    const int travel = end - start - thumbLength;
    if (travel <= 0 || maximum <= 0) {
        return 0;
    }
    // Start 0, end 300, thumb 100: travel is 200, so a thumb at 50 with maximum 1000 shows 250.
    return static_cast<int>(static_cast<long long>(thumbStart - start) * maximum / travel);
}

int PageDistance(int length, int page, int maximum) {
    if (maximum <= 0) {
        return 1;
    }
    return std::max(1, static_cast<int>(static_cast<long long>(length) * page / maximum));
}

int LimitMove(int delta, int thumbStart, int thumbLength, int start, int end) {
    return std::clamp(delta, start - thumbStart, end - (thumbStart + thumbLength));
}

}  // namespace LumoUI

// The arithmetic of a scroll bar along its length, shared by the vertical and the horizontal
// bar: the thumb's length and place for a position, and the position for a place. Coordinates
// are those of the bar's axis (top and bottom, or left and right); there are no arrow buttons,
// so the track is the whole bar.
#pragma once

namespace LumoUI {

struct ThumbPlace {
    int start = 0;     // where the thumb begins
    int length = 0;    // how long it is
    int position = 0;  // the position, pulled inside the range the thumb can show
};

// The page a bar of `length` pixels derives for `maximum`: its length, or a tenth of the
// maximum when that is more than ten lengths.
int DerivedPage(int length, int maximum);

// The thumb of a bar from `start` to `end` showing `position` of `maximum` with `page`: as long
// as the page is of the maximum, but 100 pixels at least (on a short bar, the bar less 50, and
// half the bar where that leaves nothing), and never longer than the bar. The position counts
// against `scale` (the maximum, or for a position in pixels of content, the maximum less the
// bar's length): a position before 0 or past the end puts the thumb at that end and the
// position with it.
ThumbPlace PlaceThumb(int start, int end, int maximum, int position, int page, long long scale);

// The position a thumb at `thumbStart` shows: the distance it travelled of the distance it can
// travel, times the maximum. 0 when the thumb cannot travel.
int PositionAt(int thumbStart, int start, int end, int thumbLength, int maximum);

// How far a press on the track moves the thumb: the page's share of a bar of `length` pixels,
// at least a pixel however long the range.
int PageDistance(int length, int page, int maximum);

// `delta` limited so that a thumb from `thumbStart` of `thumbLength` stays on the bar.
int LimitMove(int delta, int thumbStart, int thumbLength, int start, int end);

}  // namespace LumoUI

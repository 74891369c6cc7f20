/*
 * Lays out and drives a scroll bar along one axis. LayOut turns position, page and range into a
 * thumb rectangle through PlaceThumb. Thumb drags and presses on the track both go through
 * MoveRange, which clamps the move, recomputes the position from the thumb's new place and
 * notifies MN_POSCHANGED. The hover and drag states choose what the bar's own DrawRange paints
 * into the cached bitmap. Along, Start, End and Length pick y or x edges, so one body of code
 * serves both orientations.
 */
#include "lumoui/controls/axis_scroll_bar.h"

#include <algorithm>

#include "lumoui/controls/scroll_track.h"
#include "lumoui/core/notifications.h"
#include "lumoui/win/win_messages.h"

namespace LumoUI {

namespace {

constexpr int kEnd = 6;  // the ends of a frame, drawn unscaled

}  // namespace

AxisScrollBar::AxisScrollBar(MObject* parent, UINT id, CRect rect, int visible, bool vertical)
    : MScroll(parent, id, rect, visible), vertical_(vertical) {
    // Qualified so that this class's SetRange lays out the thumb against max_. A derived override
    // is not in place yet during construction.
    AxisScrollBar::SetRange();
}

// --- the thumb ---

int AxisScrollBar::LayOut(long long scale) {
    // A page of 0 means none was set: one is derived from the bar's pixel length and the range,
    // and marked as derived.
    if (page_ == 0) {
        page_ = DerivedPage(Length(rect_), max_);
        autoPage_ = true;
    }
    const ThumbPlace place = PlaceThumb(Start(rect_), End(rect_), max_, pos_, page_, scale);
    // PlaceThumb may bring the position back into range; taking its value keeps pos_ and the thumb
    // rectangle in agreement.
    pos_ = place.position;
    const int from = place.start;
    const int to = place.start + place.length;
    thumb_ = vertical_ ? CRect(rect_.left, from, rect_.right, to)
                       : CRect(from, rect_.top, to, rect_.bottom);
    // While the page covers the whole range, presses are ignored and DrawControl draws nothing.
    scrollable_ = page_ < max_;
    update_ = 0;  // the cache shows the thumb where it was
    return 1;
}

int AxisScrollBar::SetRange() {
    return LayOut(max_);
}

int AxisScrollBar::MoveRange(int delta) {
    // LimitMove shortens the move so the thumb stays inside the bar; 0 means it is already at that
    // end, so nothing is redrawn or notified.
    delta = LimitMove(delta, Start(thumb_), Length(thumb_), Start(rect_), End(rect_));
    if (delta == 0) {
        return 0;
    }
    thumb_.OffsetRect(vertical_ ? 0 : delta, vertical_ ? delta : 0);
    pos_ = PositionAt(Start(thumb_), Start(rect_), End(rect_), Length(thumb_), max_);
    changing_ = true;
    UpdateControl(1, 0);
    SendMessageW(MN_POSCHANGED, static_cast<UINT>(pos_), 0);
    changing_ = false;
    return delta;
}

// --- mouse ---

void AxisScrollBar::ShowState(int state) {
    if (state == state_) {
        return;
    }
    state_ = state;
    update_ = 0;
    UpdateControl(0, 0);
}

int AxisScrollBar::OnControlMouseMove(UINT flags, CPoint pt) {
    if (state_ == 2 && anchor_ >= 0) {
        // The anchor advances only by what the thumb really moved. Example: anchor 100, pointer at
        // 130, thumb 10 pixels from the end: it moves 10 and the anchor becomes 110, so the
        // pointer must come back below 110 before the thumb follows.
        anchor_ += MoveRange(Along(pt) - anchor_);
        return 1;
    }
    mouseInside_ = rect_.PtInRect(pt);
    // Hover is only updated with the button up, so a press that began elsewhere does not light the
    // thumb on the way across.
    if ((flags & MK_LBUTTON) == 0) {
        ShowState(scrollable_ && enabled_ && thumb_.PtInRect(pt) ? 1 : 0);
    }
    return mouseInside_ ? 1 : 0;
}

int AxisScrollBar::OnControlLButtonDown(UINT, CPoint pt) {
    if (!scrollable_ || !enabled_ || !rect_.PtInRect(pt)) {
        return 0;
    }
    if (thumb_.PtInRect(pt)) {
        anchor_ = Along(pt);
        ShowState(2);
        return 1;
    }
    // A press beside the thumb moves it one page's worth of pixels toward the press.
    const int step = PageDistance(Length(rect_), page_, max_);
    MoveRange(Along(pt) < Start(thumb_) ? -step : step);
    return 1;
}

int AxisScrollBar::OnControlLButtonUp(UINT, CPoint pt) {
    // A release outside the bar still ends the drag; 1 only when a drag was under way.
    const bool dragged = anchor_ >= 0;
    anchor_ = -1;
    ShowState(scrollable_ && enabled_ && thumb_.PtInRect(pt) ? 1 : 0);
    return dragged ? 1 : 0;
}

// --- drawing ---

void AxisScrollBar::DrawSlices(Graphics& g, const Image* image, const CRect& source,
                               const CRect& dest) const {
    if (image == nullptr || source.IsRectEmpty() || dest.IsRectEmpty()) {
        return;
    }
    // Ends are at most kEnd pixels but no more than half the length, so the two ends never
    // overlap. Example: a destination 8 pixels long gets 4-pixel ends and an empty middle, which
    // is skipped.
    const int from = std::min(kEnd, Length(source) / 2);
    const int to = std::min(kEnd, Length(dest) / 2);
    // The part of `r` from `a` to `b` pixels along the bar, counted from its start.
    const auto part = [this](const CRect& r, int a, int b) {
        return vertical_ ? CRect(r.left, r.top + a, r.right, r.top + b)
                         : CRect(r.left + a, r.top, r.left + b, r.bottom);
    };
    const int sourceLength = Length(source);
    const int destLength = Length(dest);
    g.DrawImage(image, part(dest, 0, to), part(source, 0, from));
    const CRect middleFrom = part(source, from, sourceLength - from);
    const CRect middleTo = part(dest, to, destLength - to);
    if (!middleFrom.IsRectEmpty() && !middleTo.IsRectEmpty()) {
        g.DrawImage(image, middleTo, middleFrom);
    }
    g.DrawImage(image, part(dest, destLength - to, destLength),
                part(source, sourceLength - from, sourceLength));
}

void AxisScrollBar::DrawControl(HDC& dc, CRect) {
    if (!scrollable_) {
        return;
    }
    // The cached bitmap is rebuilt only when GetUpdate() reports it stale; otherwise the cached
    // pixels are copied as they are.
    if (!GetUpdate() && BeginMemDC(dc)) {
        Graphics g(MemDC());
        DrawRange(g, CPoint(0, 0));
    }
    CopyMemDC(dc);
}

}  // namespace LumoUI

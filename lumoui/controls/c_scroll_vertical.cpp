#include "lumoui/controls/c_scroll_vertical.h"

#include <algorithm>

#include "lumoui/controls/scroll_track.h"
#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/core/scroll_bar_factory.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/win/win_messages.h"

namespace LumoUI {

namespace {

constexpr int kEnd = 6;  // the ends of a frame, drawn unscaled
constexpr int kTrackFrame = 0;
constexpr int kHoverFrame = 1;
constexpr int kThumbFrame = 2;

// Frame `source` over `dest` in three slices down: the ends unscaled, the middle stretched.
void DrawSlicesDown(Graphics& g, const Image* image, const CRect& source, const CRect& dest) {
    if (image == nullptr || source.IsRectEmpty() || dest.IsRectEmpty()) {
        return;
    }
    const int from = std::min(kEnd, source.Height() / 2);
    const int to = std::min(kEnd, dest.Height() / 2);
    g.DrawImage(image, CRect(dest.left, dest.top, dest.right, dest.top + to),
                CRect(source.left, source.top, source.right, source.top + from));
    const CRect middleFrom(source.left, source.top + from, source.right, source.bottom - from);
    const CRect middleTo(dest.left, dest.top + to, dest.right, dest.bottom - to);
    if (!middleFrom.IsRectEmpty() && !middleTo.IsRectEmpty()) {
        g.DrawImage(image, middleTo, middleFrom);
    }
    g.DrawImage(image, CRect(dest.left, dest.bottom - to, dest.right, dest.bottom),
                CRect(source.left, source.bottom - from, source.right, source.bottom));
}

}  // namespace

CScrollVertical::CScrollVertical(MObject* parent, UINT id, CRect rect, int visible)
    : MScroll(parent, id, rect, visible) {
    CScrollVertical::SetRange();
}

void CScrollVertical::InitControl(PaintManager* manager) {
    MScroll::InitControl(manager);
    if (manager == nullptr) {
        return;
    }
    if (const UINT resource = manager->GetScrollVID(); resource != 0) {
        UseImage(manager->AddImgResInfo(resource, L"PNG", kFrames, 0), kFrames, CString());
    } else {
        MScroll::SetImage(L"img_scroll_v.png", kFrames);
    }
}

int CScrollVertical::SetImage(UINT resourceId, const CString& resourceType, int count) {
    return MScroll::SetImage(resourceId, resourceType, count);
}

int CScrollVertical::SetImage(const wchar_t* path, int count) {
    return MScroll::SetImage(path, count);
}

// --- the thumb ---

int CScrollVertical::LayOut(long long scale) {
    if (page_ == 0) {
        page_ = DerivedPage(rect_.Height(), max_);
        autoPage_ = true;
    }
    const ThumbPlace place = PlaceThumb(rect_.top, rect_.bottom, max_, pos_, page_, scale);
    pos_ = place.position;
    thumb_ = CRect(rect_.left, place.start, rect_.right, place.start + place.length);
    scrollable_ = page_ < max_;
    update_ = 0;  // the cache shows the thumb where it was
    return 1;
}

int CScrollVertical::SetRange() {
    return LayOut(max_);
}

int CScrollVertical::SetRangeEx() {
    return LayOut(static_cast<long long>(max_) - rect_.Height());
}

int CScrollVertical::MoveRange(int delta) {
    delta = LimitMove(delta, thumb_.top, thumb_.Height(), rect_.top, rect_.bottom);
    if (delta == 0) {
        return 0;
    }
    thumb_.OffsetRect(0, delta);
    pos_ = PositionAt(thumb_.top, rect_.top, rect_.bottom, thumb_.Height(), max_);
    changing_ = true;
    UpdateControl(1, 0);
    SendMessageW(MN_POSCHANGED, static_cast<UINT>(pos_), 0);
    changing_ = false;
    return delta;
}

// --- mouse ---

void CScrollVertical::ShowState(int state) {
    if (state == state_) {
        return;
    }
    state_ = state;
    update_ = 0;
    UpdateControl(0, 0);
}

int CScrollVertical::OnControlMouseMove(UINT flags, CPoint pt) {
    if (state_ == 2 && anchor_ >= 0) {
        anchor_ += MoveRange(pt.y - anchor_);
        return 1;
    }
    mouseInside_ = rect_.PtInRect(pt);
    if ((flags & MK_LBUTTON) == 0) {
        ShowState(scrollable_ && enabled_ && thumb_.PtInRect(pt) ? 1 : 0);
    }
    return mouseInside_ ? 1 : 0;
}

int CScrollVertical::OnControlLButtonDown(UINT, CPoint pt) {
    if (!scrollable_ || !enabled_ || !rect_.PtInRect(pt)) {
        return 0;
    }
    if (thumb_.PtInRect(pt)) {
        anchor_ = pt.y;
        ShowState(2);
        return 1;
    }
    const int step = PageDistance(rect_.Height(), page_, max_);
    MoveRange(pt.y < thumb_.top ? -step : step);
    return 1;
}

int CScrollVertical::OnControlLButtonUp(UINT, CPoint pt) {
    const bool dragged = anchor_ >= 0;
    anchor_ = -1;
    ShowState(scrollable_ && enabled_ && thumb_.PtInRect(pt) ? 1 : 0);
    return dragged ? 1 : 0;
}

// --- drawing ---

void CScrollVertical::DrawRange(Graphics& g, CPoint origin) {
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    const CSize frame = GetImageSize();
    DrawSlicesDown(g, image_, StripFrame(image_, frame, kTrackFrame), CRect(origin, rect_.Size()));
    CRect thumb = thumb_;
    thumb.OffsetRect(origin.x - rect_.left, origin.y - rect_.top);
    DrawSlicesDown(g, image_, StripFrame(image_, frame, state_ != 0 ? kHoverFrame : kThumbFrame),
                   thumb);
}

void CScrollVertical::DrawControl(HDC& dc, CRect) {
    if (!scrollable_) {
        return;
    }
    if (!GetUpdate() && BeginMemDC(dc)) {
        Graphics g(MemDC());
        DrawRange(g, CPoint(0, 0));
    }
    CopyMemDC(dc);
}

LUMOUI_REGISTER_SCROLL_BAR(ScrollBarKind::kVertical, CScrollVertical)

}  // namespace LumoUI

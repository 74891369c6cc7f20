#include "lumoui/controls/c_scroll_horizontal.h"

#include <algorithm>

#include "lumoui/controls/scroll_track.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/core/scroll_bar_factory.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/win/win_messages.h"

namespace LumoUI {

namespace {

constexpr int kEnd = 6;  // the ends of a frame, drawn unscaled
constexpr int kThumbFrame = 1;
constexpr int kHoverFrame = 2;
constexpr int kDragFrame = 3;

// Frame `source` over `dest` in three slices across: the ends unscaled, the middle stretched.
void DrawSlicesAcross(Graphics& g, const Image* image, const CRect& source, const CRect& dest) {
    if (image == nullptr || source.IsRectEmpty() || dest.IsRectEmpty()) {
        return;
    }
    const int from = std::min(kEnd, source.Width() / 2);
    const int to = std::min(kEnd, dest.Width() / 2);
    g.DrawImage(image, CRect(dest.left, dest.top, dest.left + to, dest.bottom),
                CRect(source.left, source.top, source.left + from, source.bottom));
    const CRect middleFrom(source.left + from, source.top, source.right - from, source.bottom);
    const CRect middleTo(dest.left + to, dest.top, dest.right - to, dest.bottom);
    if (!middleFrom.IsRectEmpty() && !middleTo.IsRectEmpty()) {
        g.DrawImage(image, middleTo, middleFrom);
    }
    g.DrawImage(image, CRect(dest.right - to, dest.top, dest.right, dest.bottom),
                CRect(source.right - from, source.top, source.right, source.bottom));
}

}  // namespace

CScrollHorizontal::CScrollHorizontal(MObject* parent, UINT id, CRect rect, int visible)
    : MScroll(parent, id, rect, visible) {
    CScrollHorizontal::SetRange();
}

void CScrollHorizontal::InitControl(PaintManager* manager) {
    MScroll::InitControl(manager);
    if (manager == nullptr) {
        return;
    }
    // The frames are stacked: the image is loaded whole and cut by height when drawn.
    if (const UINT resource = manager->GetScrollHID(); resource != 0) {
        UseImage(manager->AddImgResInfo(resource, L"PNG", 1, 0), kFrames, CString());
    } else {
        SetImage(L"img_scroll_h.png", kFrames);
    }
}

int CScrollHorizontal::SetImage(UINT resourceId, const CString& resourceType, int count) {
    if (manager_ == nullptr) {
        return 0;
    }
    return UseImage(manager_->AddImgResInfo(resourceId, resourceType, 1, 1), count, CString());
}

int CScrollHorizontal::SetImage(const wchar_t* path, int count) {
    if (manager_ == nullptr || path == nullptr) {
        return 0;
    }
    return UseImage(manager_->AddImgResInfo(path, 1), count, path);
}

// --- the thumb ---

int CScrollHorizontal::SetRange() {
    if (page_ == 0) {
        page_ = DerivedPage(rect_.Width(), max_);
        autoPage_ = true;
    }
    const ThumbPlace place = PlaceThumb(rect_.left, rect_.right, max_, pos_, page_, max_);
    pos_ = place.position;
    thumb_ = CRect(place.start, rect_.top, place.start + place.length, rect_.bottom);
    scrollable_ = page_ < max_;
    update_ = 0;  // the cache shows the thumb where it was
    return 1;
}

int CScrollHorizontal::MoveRange(int delta) {
    delta = LimitMove(delta, thumb_.left, thumb_.Width(), rect_.left, rect_.right);
    if (delta == 0) {
        return 0;
    }
    thumb_.OffsetRect(delta, 0);
    pos_ = PositionAt(thumb_.left, rect_.left, rect_.right, thumb_.Width(), max_);
    changing_ = true;
    UpdateControl(1, 0);
    SendMessageW(MN_POSCHANGED, static_cast<UINT>(pos_), 0);
    changing_ = false;
    return delta;
}

// --- mouse ---

void CScrollHorizontal::ShowState(int state) {
    if (state == state_) {
        return;
    }
    state_ = state;
    update_ = 0;
    UpdateControl(0, 0);
}

int CScrollHorizontal::OnControlMouseMove(UINT flags, CPoint pt) {
    if (state_ == 2 && anchor_ >= 0) {
        anchor_ += MoveRange(pt.x - anchor_);
        return 1;
    }
    mouseInside_ = rect_.PtInRect(pt);
    if ((flags & MK_LBUTTON) == 0) {
        ShowState(scrollable_ && enabled_ && thumb_.PtInRect(pt) ? 1 : 0);
    }
    return mouseInside_ ? 1 : 0;
}

int CScrollHorizontal::OnControlLButtonDown(UINT, CPoint pt) {
    if (!scrollable_ || !enabled_ || !rect_.PtInRect(pt)) {
        return 0;
    }
    if (thumb_.PtInRect(pt)) {
        anchor_ = pt.x;
        ShowState(2);
        return 1;
    }
    const int step = PageDistance(rect_.Width(), page_, max_);
    MoveRange(pt.x < thumb_.left ? -step : step);
    return 1;
}

int CScrollHorizontal::OnControlLButtonUp(UINT, CPoint pt) {
    const bool dragged = anchor_ >= 0;
    anchor_ = -1;
    ShowState(scrollable_ && enabled_ && thumb_.PtInRect(pt) ? 1 : 0);
    return dragged ? 1 : 0;
}

// --- drawing ---

void CScrollHorizontal::DrawRange(Graphics& g, CPoint origin) {
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    const int middle = origin.y + rect_.Height() / 2;
    g.FillRectangle(Color(kTrackLine),
                    CRect(origin.x, middle, origin.x + rect_.Width(), middle + 1));
    if (image_ == nullptr || imageCount_ < 1) {
        return;
    }
    const int frameHeight = image_->GetHeight() / imageCount_;
    const int frame = state_ == 2 ? kDragFrame : (state_ == 1 ? kHoverFrame : kThumbFrame);
    const int index = std::min(frame, imageCount_ - 1);
    CRect thumb = thumb_;
    thumb.OffsetRect(origin.x - rect_.left, origin.y - rect_.top);
    DrawSlicesAcross(g, image_,
                     CRect(0, index * frameHeight, image_->GetWidth(), (index + 1) * frameHeight),
                     thumb);
}

void CScrollHorizontal::DrawControl(HDC& dc, CRect) {
    if (!scrollable_) {
        return;
    }
    if (!GetUpdate() && BeginMemDC(dc)) {
        Graphics g(MemDC());
        DrawRange(g, CPoint(0, 0));
    }
    CopyMemDC(dc);
}

LUMOUI_REGISTER_SCROLL_BAR(ScrollBarKind::kHorizontal, CScrollHorizontal)

}  // namespace LumoUI

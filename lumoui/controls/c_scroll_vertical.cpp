/*
 * Draws the vertical scroll bar on top of AxisScrollBar. Its frames sit side by side in one strip,
 * so StripFrame cuts them. The track from frame 0 is stretched over the whole bar, and the thumb
 * uses frame 1 or 2 by state. Both SetImage overloads pass straight to MScroll.
 */
#include "lumoui/controls/c_scroll_vertical.h"

#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/core/scroll_bar_factory.h"

namespace LumoUI {

namespace {

constexpr int kTrackFrame = 0;
constexpr int kHoverFrame = 1;
constexpr int kThumbFrame = 2;

}  // namespace

CScrollVertical::CScrollVertical(MObject* parent, UINT id, CRect rect, int visible)
    : AxisScrollBar(parent, id, rect, visible, true) {}

void CScrollVertical::InitControl(PaintManager* manager) {
    MScroll::InitControl(manager);
    if (manager == nullptr) {
        return;
    }
    if (const UINT resource = manager->GetScrollVID(); resource != 0) {
        // The resource is cached with kFrames frames, matching the count given to UseImage.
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

int CScrollVertical::SetRangeEx() {
    // Computed in long long, so subtracting the height cannot overflow; e.g. max_ 1000 and height
    // 200 give 800.
    return LayOut(static_cast<long long>(max_) - rect_.Height());
}

void CScrollVertical::DrawRange(Graphics& g, CPoint origin) {
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    const CSize frame = GetImageSize();
    DrawSlices(g, image_, StripFrame(image_, frame, kTrackFrame), CRect(origin, rect_.Size()));
    CRect thumb = thumb_;
    thumb.OffsetRect(origin.x - rect_.left, origin.y - rect_.top);
    // Any nonzero state, hovered or dragged, uses the hovered frame.
    DrawSlices(g, image_, StripFrame(image_, frame, state_ != 0 ? kHoverFrame : kThumbFrame),
               thumb);
}

LUMOUI_REGISTER_SCROLL_BAR(ScrollBarKind::kVertical, CScrollVertical)

}  // namespace LumoUI

/*
 * Draws the horizontal scroll bar on top of AxisScrollBar. Images come from the window's image
 * cache through UseImage, either from a toolkit resource or from a skin file. DrawRange paints a
 * one-pixel track line and a thumb frame chosen by state_. The frames are stacked vertically, so
 * they are cut by height here.
 */
#include "lumoui/controls/c_scroll_horizontal.h"

#include <algorithm>

#include "lumoui/core/paint_manager.h"
#include "lumoui/core/scroll_bar_factory.h"

namespace LumoUI {

namespace {

constexpr int kThumbFrame = 1;
constexpr int kHoverFrame = 2;
constexpr int kDragFrame = 3;

}  // namespace

CScrollHorizontal::CScrollHorizontal(MObject* parent, UINT id, CRect rect, int visible)
    : AxisScrollBar(parent, id, rect, visible, false) {}

void CScrollHorizontal::InitControl(PaintManager* manager) {
    MScroll::InitControl(manager);
    if (manager == nullptr) {
        return;
    }
    // The frames are stacked: the image is loaded whole and cut by height when drawn.
    if (const UINT resource = manager->GetScrollHID(); resource != 0) {
        // The cache gets a count of 1 and keeps the image whole, while UseImage is told the
        // kFrames frame count.
        UseImage(manager->AddImgResInfo(resource, L"PNG", 1, 0), kFrames, CString());
    } else {
        SetImage(L"img_scroll_h.png", kFrames);
    }
}

int CScrollHorizontal::SetImage(UINT resourceId, const CString& resourceType, int count) {
    // Returns 0 without a paint manager.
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

void CScrollHorizontal::DrawRange(Graphics& g, CPoint origin) {
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    // The line sits at the bar's vertical middle; e.g. a height of 7 puts it at origin.y + 3.
    const int middle = origin.y + rect_.Height() / 2;
    g.FillRectangle(Color(kTrackLine),
                    CRect(origin.x, middle, origin.x + rect_.Width(), middle + 1));
    if (image_ == nullptr || imageCount_ < 1) {
        return;
    }
    // E.g. a 64-pixel-high image with 4 frames gives 16-pixel frames.
    const int frameHeight = image_->GetHeight() / imageCount_;
    const int frame = state_ == 2 ? kDragFrame : (state_ == 1 ? kHoverFrame : kThumbFrame);
    // Clamped, so an image with fewer frames uses its last one.
    const int index = std::min(frame, imageCount_ - 1);
    CRect thumb = thumb_;
    // thumb_ is in control coordinates and is moved to the drawing origin.
    thumb.OffsetRect(origin.x - rect_.left, origin.y - rect_.top);
    DrawSlices(g, image_,
               CRect(0, index * frameHeight, image_->GetWidth(), (index + 1) * frameHeight), thumb);
}

LUMOUI_REGISTER_SCROLL_BAR(ScrollBarKind::kHorizontal, CScrollHorizontal)

}  // namespace LumoUI

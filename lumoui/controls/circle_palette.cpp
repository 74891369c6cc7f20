/*
 * A colour wheel picker: a press goes through MoveThumbPos, which moves the marker, reads the
 * colour with PixelAt and sends MN_COLORCHANGED. A drag (state 2) follows the mouse and clamps it
 * to the rim with OnRim. SetSelectColor goes the other way, from a colour to a marker position
 * through its hue and saturation. DrawControl caches the wheel image in a memory DC and paints the
 * marker rings straight onto the window on every pass. It records them in drawnMarker_, so that
 * PixelAt can look beneath them.
 */
#include "lumoui/controls/circle_palette.h"

#include <algorithm>
#include <numbers>

#include <cmath>
#include <cstdlib>

#include "lumoui/controls/hsb_color.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

// The marker is 10x10; its two 8-pixel rings, the second offset by one pixel, fill it.
constexpr int kMarkerSize = 10;
constexpr float kRingSize = 8;
constexpr ARGB kRingLight = 0xFEFFFFFF;
constexpr ARGB kRingShade = 0xFE808080;

}  // namespace

CirclePalette::CirclePalette(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    imageCount_ = 1;
    PlaceMarkerAtStart();
}

void CirclePalette::PlaceMarkerAtStart() {
    // The start is 100 and 30 pixels from the top-left corner, not the centre; picked_ is false,
    // so even the current colour given to SetSelectColor moves the marker.
    marker_ = CRect(rect_.left + 100, rect_.top + 30, rect_.left + 100 + kMarkerSize,
                    rect_.top + 30 + kMarkerSize);
    last_ = marker_.CenterPoint();
    picked_ = false;
}

void CirclePalette::SetControlRect(CRect rect) {
    // The same rectangle returns early, so the marker keeps its place.
    if (rect == rect_) {
        return;
    }
    MControlFont::SetControlRect(rect);
    PlaceMarkerAtStart();
    UpdateControl(1, 0);
}

int CirclePalette::GetDistanse(CPoint pt) const {
    const CPoint centre = rect_.CenterPoint();
    // Truncated: an offset of (3, 4) gives 5, and an offset of (1, 1) gives 1.
    return static_cast<int>(
        std::hypot(static_cast<double>(pt.x - centre.x), static_cast<double>(pt.y - centre.y)));
}

CPoint CirclePalette::OnRim(CPoint pt) const {
    const CPoint centre = rect_.CenterPoint();
    const double dx = pt.x - centre.x;
    const double dy = pt.y - centre.y;
    const double length = std::hypot(dx, dy);
    // A point within a pixel of the centre has no usable direction, so it maps to the centre.
    if (length < 1) {
        return centre;
    }
    // For example, with the centre at (100, 100) and pt at (230, 100), the length is 130, so dx *
    // k is 64 and the result is (164, 100).
    const double k = kRimRadius / length;
    return CPoint(centre.x + static_cast<int>(std::lround(dx * k)),
                  centre.y + static_cast<int>(std::lround(dy * k)));
}

COLORREF CirclePalette::PixelAt(CPoint pt) {
    // The marker's rings are not the wheel's colour: there the cached wheel beneath counts.
    const Bitmap* cache = MemDC().GetBitmap();
    const bool cached = GetUpdate() && cache != nullptr && !cache->IsEmpty();
    // Inside the drawn rings, inflated by one pixel, the window shows the rings, so the cached
    // wheel pixel is used, in control coordinates.
    if (cached && drawnMarker_.PtInRect(pt)) {
        return ColorrefFromArgb(cache->GetPixel(pt.x - rect_.left, pt.y - rect_.top));
    }
    // The back buffer is read only on the window's thread, in window coordinates, and only when pt
    // lies inside it.
    if (manager_ != nullptr && manager_->IsWindowThread()) {
        const Bitmap& shown = manager_->GetBackBuffer();
        if (!shown.IsEmpty() && shown.Bounds().PtInRect(pt)) {
            return ColorrefFromArgb(shown.GetPixel(pt.x, pt.y));
        }
    }
    if (cached) {
        return ColorrefFromArgb(cache->GetPixel(pt.x - rect_.left, pt.y - rect_.top));
    }
    // Nothing has been drawn yet, so the colour already kept is returned.
    return color_;
}

int CirclePalette::MoveThumbPos(CPoint pt) {
    // A point 70 pixels from the centre is ignored, with no change at all.
    if (GetDistanse(pt) > kRadius) {
        return 0;
    }
    // last_ updates even when the marker does not move, so the drag step is measured from the
    // latest point.
    last_ = pt;
    const CRect marker(pt.x - kMarkerSize / 2, pt.y - kMarkerSize / 2, pt.x + kMarkerSize / 2,
                       pt.y + kMarkerSize / 2);
    if (marker == marker_) {
        return 0;
    }
    marker_ = marker;
    // The colour is read before the repaint, from the last pass, with the rings still at their old
    // place; this is why PixelAt checks drawnMarker_.
    color_ = PixelAt(pt);
    picked_ = true;
    UpdateControl(1, 0);
    SendMessageW(MN_COLORCHANGED, 0, static_cast<LPARAM>(color_));
    return 0;
}

void CirclePalette::SetSelectColor(COLORREF colour) {
    // Only a colour that came from the wheel's own pick skips the move; any other colour
    // repositions the marker.
    if (colour == color_ && picked_) {
        return;
    }
    color_ = colour;
    picked_ = false;
    const HsbColor hsb = ColorrefToHsb(colour);
    // The picture's saturation grows to the control's edge; the marker stays inside the rim.
    const double radius =
        std::min(static_cast<double>(hsb.saturation) / HsbColor::kFull * rect_.Width() / 2.0,
                 static_cast<double>(kRimRadius));
    const double angle = hsb.hue * std::numbers::pi / 180.0;
    const CPoint centre = rect_.CenterPoint();
    // y subtracts the sine because screen y grows downward, so a hue of 90 puts the marker
    // straight above the centre.
    last_ = CPoint(centre.x + static_cast<int>(std::lround(radius * std::cos(angle))),
                   centre.y - static_cast<int>(std::lround(radius * std::sin(angle))));
    marker_ = CRect(last_.x - kMarkerSize / 2, last_.y - kMarkerSize / 2, last_.x + kMarkerSize / 2,
                    last_.y + kMarkerSize / 2);
    UpdateControl(1, 0);
}

int CirclePalette::OnControlLButtonDown(UINT, CPoint pt) {
    if (!enabled_) {
        return 0;
    }
    // Only a press on the marker starts a drag; a press elsewhere still picks.
    if (marker_.PtInRect(pt)) {
        state_ = 2;
    }
    MoveThumbPos(pt);
    return 0;
}

int CirclePalette::OnControlMouseMove(UINT, CPoint pt) {
    if (!enabled_) {
        return 0;
    }
    if (state_ != 2) {
        state_ = marker_.PtInRect(pt) ? 1 : 0;
        return 0;
    }
    // The rim lies at 64, inside kRadius (65), so MoveThumbPos accepts the clamped point.
    const CPoint target = GetDistanse(pt) > kRadius ? OnRim(pt) : pt;
    // From last_ (100, 100), a mouse at (104, 103) does not move the marker, while (106, 100)
    // does.
    if (std::abs(target.x - last_.x) > kDragStep || std::abs(target.y - last_.y) > kDragStep) {
        MoveThumbPos(target);
    }
    return 1;
}

int CirclePalette::OnControlLButtonUp(UINT, CPoint pt) {
    if (enabled_) {
        // The release ends any drag and leaves only the hover state.
        state_ = marker_.PtInRect(pt) ? 1 : 0;
    }
    return 0;
}

void CirclePalette::DrawControl(HDC& dc, CRect) {
    if (!GetUpdate() && BeginMemDC(dc)) {
        Graphics g(MemDC());
        if (image_ != nullptr) {
            g.DrawImage(image_, CRect(0, 0, rect_.Width(), rect_.Height()), GetFrameRect(0));
        }
    }
    CopyMemDC(dc);
    // The marker goes on top of the cached wheel, so that the wheel's own pixels stay at
    // hand for picks under it.
    Graphics g(dc);
    // Clipping to the control keeps rings near the edge off the neighbouring controls.
    g.SetClip(rect_);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    const auto x = static_cast<float>(marker_.left);
    const auto y = static_cast<float>(marker_.top);
    g.DrawEllipse(Pen(Color(kRingLight), 1), RectF(x, y, kRingSize, kRingSize));
    g.DrawEllipse(Pen(Color(kRingShade), 1), RectF(x + 1, y + 1, kRingSize, kRingSize));
    drawnMarker_ = marker_;
    // One extra pixel covers the antialiased edges of the rings.
    drawnMarker_.InflateRect(1, 1);
}

LUMOUI_REGISTER_CONTROL(CirclePalette)

}  // namespace LumoUI

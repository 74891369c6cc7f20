/*
 * Shows value_ within [minimum_, maximum_] as a bar whose filled width comes from FilledWidth. The
 * setters store a value and repaint only when it changes. Drawing rebuilds the cached bar when
 * needed and then copies it out.
 */
#include "lumoui/controls/m_level_ctrl.h"

#include <algorithm>

#include "lumoui/core/control_factory.h"
#include "lumoui/core/notifications.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

// Colours of the bar without an image: the track, the fill, and the fill while disabled.
constexpr ARGB kTrack = 0xFF2A3442;
constexpr ARGB kFill = 0xFF1FA0F0;
constexpr ARGB kDisabledFill = 0xFF5A6576;
// The alpha (of 255) given to the filled band of an image while disabled.
constexpr int kDisabledOpacity = 110;

}  // namespace

MLevelCtrl::MLevelCtrl(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    imageCount_ = 1;
}

void MLevelCtrl::SetLevelValue(int value) {
    if (value != value_) {
        value_ = value;
        UpdateControl(1, 0);
    }
}

void MLevelCtrl::SetRangeValue(int minimum, int maximum) {
    // A reversed range is stored in order: (100, 0) becomes 0..100.
    const int low = std::min(minimum, maximum);
    const int high = std::max(minimum, maximum);
    if (low != minimum_ || high != maximum_) {
        minimum_ = low;
        maximum_ = high;
        UpdateControl(1, 0);
    }
}

int MLevelCtrl::FilledWidth() const {
    // The value is clamped into the range and scaled in 64 bits, so a large range times the width
    // cannot overflow. Range 0..100, value 40, width 250: 40×250/100 = 100 pixels.
    if (maximum_ <= minimum_) {
        return 0;
    }
    const long long value =
        std::clamp(value_, minimum_, maximum_) - static_cast<long long>(minimum_);
    return static_cast<int>(value * rect_.Width() / (static_cast<long long>(maximum_) - minimum_));
}

void MLevelCtrl::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    UpdateControl(1, 0);
}

int MLevelCtrl::OnControlLButtonUp(UINT, CPoint pt) {
    if (!enabled_ || !rect_.PtInRect(pt)) {
        return 0;
    }
    SendMessageW(MN_CLICKED, 0, 0);
    return 1;
}

void MLevelCtrl::DrawControl(HDC& dc, CRect) {
    if (!GetUpdate() && BeginMemDC(dc)) {
        const int w = rect_.Width();
        const int h = rect_.Height();
        const int filled = FilledWidth();
        Graphics g(MemDC());
        // An image needs at least 2 rows. Its top half is the filled band and its bottom half the
        // empty one; the empty band is stretched over the full width, centred vertically, and the
        // filled band is drawn over it up to the filled width. With an odd height, the last row is
        // unused.
        if (image_ != nullptr && imageHeight_ >= 2) {
            const int band = imageHeight_ / 2;
            const int top = (h - band) / 2;
            g.DrawImage(image_, CRect(0, top, w, top + band),
                        CRect(0, band, imageWidth_, 2 * band));
            if (filled > 0) {
                g.DrawImage(image_->GetActiveBitmap(), CRect(0, top, filled, top + band),
                            CRect(0, 0, std::min(filled, imageWidth_), band),
                            enabled_ ? 255 : kDisabledOpacity);
            }
        } else {
            g.FillRectangle(Color(kTrack), CRect(0, 0, w, h));
            g.FillRectangle(Color(enabled_ ? kFill : kDisabledFill), CRect(0, 0, filled, h));
        }
    }
    CopyMemDC(dc);
}

LUMOUI_REGISTER_CONTROL(MLevelCtrl)

}  // namespace LumoUI

/*
 * Shows a colour picker as two pictures rebuilt on each repaint from the current HSB value: a
 * hue/saturation field drawn at the current brightness, and a brightness bar drawn at the current
 * hue and saturation. A press picks the part it falls in and stores that part in drag_; later
 * moves keep picking in it until the release. Picking edits hsb_, converts it to a COLORREF and
 * notifies the parent only when that colour changed. ToPixel and FromPixel share one mapping, so a
 * picked point and the thumb drawn for it coincide.
 */
#include "lumoui/controls/m_palette.h"

#include <algorithm>

#include "lumoui/core/control_factory.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

constexpr ARGB kFrame = 0xFF3A4656;
constexpr ARGB kRing = 0xFFFFFFFF;
constexpr float kRingSize = 10;

// Position along `length` pixels for a value of `full`, and back.
int ToPixel(int value, int full, int length) {
    // Linear map with the two ends on the first and last pixel. For example, with full 255 and
    // length 101, value 255 gives 100 and FromPixel(100, 255, 101) gives 255 back. A length of 0
    // or 1 gives 0, which keeps the division by length - 1 off zero.
    return length <= 1 ? 0 : value * (length - 1) / full;
}
int FromPixel(int pixel, int full, int length) {
    // Points outside the strip are clamped first, so a drag past an edge holds the end value.
    return length <= 1 ? 0 : std::clamp(pixel, 0, length - 1) * full / (length - 1);
}

}  // namespace

MPalette::MPalette(MObject* parent, UINT id, CRect rect, int visible)
    : MControlFont(parent, id, rect, L"", visible, 1, 1) {}

void MPalette::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    // Only the default thumb; a thumb set earlier is kept.
    if (thumb_ == nullptr) {
        SetThumbImage(L"img_palette_thumb.png");
    }
}

int MPalette::SetThumbImage(const wchar_t* path) {
    // Before InitControl there is no manager_, so this fails with 0 and leaves the thumb as it
    // was.
    const ImgResInfo* info =
        manager_ != nullptr && path != nullptr ? manager_->AddImgResInfo(path, 1) : nullptr;
    if (info == nullptr) {
        return 0;
    }
    thumb_ = info->image.get();
    UpdateControl(1, 0);
    return 1;
}

CRect MPalette::GetFieldRect() const {
    const CRect inner = Inner();
    // A positive height is capped at the inner height, and the bar's rectangle then collapses to
    // nothing. Otherwise the field gets what the bar and gap leave, and never less than 0.
    const int height = palletHeight_ > 0 ? std::min(palletHeight_, inner.Height())
                                         : inner.Height() - kBarHeight - kBarGap;
    return CRect(inner.left, inner.top, inner.right, inner.top + std::max(height, 0));
}

CRect MPalette::GetBarRect() const {
    const CRect inner = Inner();
    const int top = GetFieldRect().bottom + kBarGap;
    // Both edges are held at inner.bottom, so a field that fills the inner area leaves an empty
    // bar instead of one reaching past the control.
    return CRect(inner.left, std::min(top, inner.bottom), inner.right,
                 std::min(top + kBarHeight, inner.bottom));
}

CRect MPalette::Inner() const {
    CRect inner = rect_;
    inner.DeflateRect(kMargin, kMargin);
    if (inner.IsRectEmpty()) {
        // Too small for the margins: an empty rectangle at the centre keeps the field and bar
        // sizes at 0 rather than negative.
        inner = CRect(rect_.CenterPoint(), CSize(0, 0));
    }
    return inner;
}

void MPalette::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    UpdateControl(1, 0);
}

void MPalette::SetPalletHeight(int height) {
    height = std::max(height, 0);
    if (height != palletHeight_) {
        palletHeight_ = height;
        UpdateControl(1, 0);
    }
}

void MPalette::SetSelectColor(COLORREF color) {
    // Only the low 24 bits are compared and kept, so different high bytes count as the same
    // colour.
    color &= 0xFFFFFF;
    if (color == color_) {
        return;
    }
    color_ = color;
    // HSB is derived here without a notification. An equal colour returns early and keeps the
    // current hue and saturation.
    hsb_ = ColorrefToHsb(color);
    UpdateControl(1, 0);
}

void MPalette::ChangeTo(HsbColor hsb) {
    if (hsb == hsb_) {
        return;
    }
    hsb_ = hsb;
    const COLORREF color = HsbToColorref(hsb);
    // Repaints for any HSB change. Changes that end on the stored COLORREF only move the thumbs
    // and send no MN_COLORCHANGED.
    UpdateControl(1, 0);
    if (color != color_) {
        color_ = color;
        SendMessageW(MN_COLORCHANGED, 0, static_cast<LPARAM>(color_));
    }
}

void MPalette::PickInField(CPoint pt) {
    const CRect field = GetFieldRect();
    HsbColor hsb = hsb_;
    // The width + 1 length keeps every pixel inside the field below kHues. The min catches a drag
    // clamped to one past the right edge.
    hsb.hue = std::min(FromPixel(pt.x - field.left, HsbColor::kHues, field.Width() + 1),
                       HsbColor::kHues - 1);
    // Inverted so the top row is full saturation.
    hsb.saturation = HsbColor::kFull - FromPixel(pt.y - field.top, HsbColor::kFull, field.Height());
    ChangeTo(hsb);
}

void MPalette::PickInBar(CPoint pt) {
    const CRect bar = GetBarRect();
    HsbColor hsb = hsb_;
    hsb.brightness = FromPixel(pt.x - bar.left, HsbColor::kFull, bar.Width());
    ChangeTo(hsb);
}

int MPalette::OnControlLButtonDown(UINT, CPoint pt) {
    if (!enabled_) {
        return 0;
    }
    // The thumbs reach into the margins: presses there count for the part beside them.
    const int between = kBarGap / 2;
    CRect field = GetFieldRect();
    field.InflateRect(kMargin, kMargin);
    field.bottom = std::min(field.bottom, GetFieldRect().bottom + between);
    CRect bar = GetBarRect();
    bar.InflateRect(kMargin, between);
    if (field.PtInRect(pt)) {
        drag_ = 1;
        PickInField(pt);
        return 1;
    }
    if (bar.PtInRect(pt)) {
        drag_ = 2;
        PickInBar(pt);
        return 1;
    }
    return 0;
}

int MPalette::OnControlMouseMove(UINT, CPoint pt) {
    if (drag_ == 1) {
        PickInField(pt);
    } else if (drag_ == 2) {
        PickInBar(pt);
    }
    // Returns 1 while a drag is running, even when the pointer has left the control.
    return drag_ != 0 ? 1 : 0;
}

int MPalette::OnControlLButtonUp(UINT, CPoint) {
    const int dragging = drag_;
    drag_ = 0;
    // Returns 1 only when the release ended a drag.
    return dragging != 0 ? 1 : 0;
}

void MPalette::RebuildPictures() {
    const CRect field = GetFieldRect();
    const CRect bar = GetBarRect();
    // A zero-size part gives an empty bitmap, which is skipped here and when drawing.
    field_.Create(field.Width(), field.Height());
    if (!field_.IsEmpty()) {
        for (int y = 0; y < field.Height(); ++y) {
            const int saturation = HsbColor::kFull - FromPixel(y, HsbColor::kFull, field.Height());
            for (int x = 0; x < field.Width(); ++x) {
                // Same mapping as PickInField, so the pixel under the pointer shows the hue that a
                // press there picks.
                const int hue =
                    std::min(FromPixel(x, HsbColor::kHues, field.Width() + 1), HsbColor::kHues - 1);
                field_.SetPixel(
                    x, y, ArgbFromColorref(HsbToColorref({hue, saturation, hsb_.brightness})));
            }
        }
    }
    bar_.Create(bar.Width(), bar.Height());
    if (!bar_.IsEmpty()) {
        for (int x = 0; x < bar.Width(); ++x) {
            const int brightness = FromPixel(x, HsbColor::kFull, bar.Width());
            bar_.Fill(CRect(x, 0, x + 1, bar.Height()),
                      ArgbFromColorref(HsbToColorref({hsb_.hue, hsb_.saturation, brightness})));
        }
    }
}

void MPalette::DrawThumb(Graphics& g, CPoint centre) const {
    if (thumb_ != nullptr) {
        g.DrawImage(thumb_, centre.x - thumb_->GetWidth() / 2, centre.y - thumb_->GetHeight() / 2);
        return;
    }
    g.DrawEllipse(Pen(Color(kRing), 2),
                  RectF(static_cast<float>(centre.x) - kRingSize / 2,
                        static_cast<float>(centre.y) - kRingSize / 2, kRingSize, kRingSize));
}

void MPalette::DrawControl(HDC& dc, CRect) {
    // The pictures and thumbs are redrawn only when the control is marked stale. Otherwise the
    // memory DC is copied as it stands.
    if (!GetUpdate() && BeginMemDC(dc)) {
        RebuildPictures();
        CRect field = GetFieldRect();
        CRect bar = GetBarRect();
        // rect_ is in window coordinates and the memory DC starts at the control's corner.
        field.OffsetRect(-rect_.left, -rect_.top);
        bar.OffsetRect(-rect_.left, -rect_.top);
        Graphics g(MemDC());
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        const Pen frame(Color(kFrame), 1);
        if (!field_.IsEmpty()) {
            g.DrawImage(field_, field.left, field.top);
            // The half-pixel offset puts the 1-pixel anti-aliased frame on pixel centres, on the
            // outermost row of the picture.
            g.DrawRectangle(frame, RectF(field.left + 0.5f, field.top + 0.5f,
                                         static_cast<float>(field.Width() - 1),
                                         static_cast<float>(field.Height() - 1)));
        }
        if (!bar_.IsEmpty()) {
            g.DrawImage(bar_, bar.left, bar.top);
            g.DrawRectangle(
                frame, RectF(bar.left + 0.5f, bar.top + 0.5f, static_cast<float>(bar.Width() - 1),
                             static_cast<float>(bar.Height() - 1)));
        }
        // Thumbs may reach into the margins but are cut off at the control's edge.
        g.SetClip(CRect(0, 0, rect_.Width(), rect_.Height()));
        if (!field_.IsEmpty()) {
            DrawThumb(g, CPoint(field.left + ToPixel(hsb_.hue, HsbColor::kHues, field.Width() + 1),
                                field.top + ToPixel(HsbColor::kFull - hsb_.saturation,
                                                    HsbColor::kFull, field.Height())));
        }
        if (!bar_.IsEmpty()) {
            DrawThumb(g, CPoint(bar.left + ToPixel(hsb_.brightness, HsbColor::kFull, bar.Width()),
                                bar.top + bar.Height() / 2));
        }
    }
    CopyMemDC(dc);
}

LUMOUI_REGISTER_CONTROL(MPalette)

}  // namespace LumoUI

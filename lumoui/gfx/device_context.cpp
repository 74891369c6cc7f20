/*
 * Implements DeviceContext as a thin layer over Bitmap. The clip is stored in bitmap pixels and
 * the origin is applied on every call: logical input is shifted by origin_ before it reaches the
 * bitmap, and the clip is shifted back when read. BitBlt, StretchBlt and AlphaBlend move both
 * rectangles into their own bitmap's pixels and pass this context's clip to Bitmap's copy methods.
 * DrawText turns DT_ flags into a StringFormat through FormatFor and draws with a Graphics made on
 * the context. SaveDC and RestoreDC keep a stack of clip, origin, font and text settings.
 */
#include "lumoui/gfx/device_context.h"

#include <cmath>

#include "lumoui/gfx/graphics.h"
#include "lumoui/gfx/string_format.h"

namespace LumoUI {

namespace {

// The font text is drawn with before one is selected, as a context starts with the system's
// default font.
const Font& DefaultFont() {
    // Built on first use and shared by every context.
    static const Font font(L"Sans", 12.0f);
    return font;
}

// Maps DT_ flags onto a StringFormat. DT_SINGLELINE|DT_VCENTER|DT_END_ELLIPSIS, for example, gives
// NoWrap, near horizontal alignment, centred line alignment and ellipsis-character trimming.
// DT_CENTER wins over DT_RIGHT, and END or WORD ellipsis wins over PATH.
StringFormat FormatFor(unsigned dt) {
    StringFormat format(StringFormatFlagsMeasureTrailingSpaces);
    // The flags are read back so the trailing-spaces flag set by the constructor survives the ORs
    // below.
    int flags = format.GetFormatFlags();
    const bool singleLine = (dt & DT_SINGLELINE) != 0;
    if (singleLine || (dt & DT_WORDBREAK) == 0) {
        flags |= StringFormatFlagsNoWrap;
    }
    // A line limit is only applied to multi-line edit-control text.
    if (!singleLine && (dt & DT_EDITCONTROL) != 0) {
        flags |= StringFormatFlagsLineLimit;
    }
    if ((dt & DT_NOCLIP) != 0) {
        flags |= StringFormatFlagsNoClip;
    }
    format.SetFormatFlags(flags);
    format.SetAlignment((dt & DT_CENTER) != 0  ? StringAlignmentCenter
                        : (dt & DT_RIGHT) != 0 ? StringAlignmentFar
                                               : StringAlignmentNear);
    // Vertical alignment is set only for single-line text; multi-line text keeps the format's own
    // line alignment.
    if (singleLine) {
        format.SetLineAlignment((dt & DT_VCENTER) != 0  ? StringAlignmentCenter
                                : (dt & DT_BOTTOM) != 0 ? StringAlignmentFar
                                                        : StringAlignmentNear);
    }
    if ((dt & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0) {
        format.SetTrimming(StringTrimmingEllipsisCharacter);
    } else if ((dt & DT_PATH_ELLIPSIS) != 0) {
        format.SetTrimming(StringTrimmingEllipsisPath);
    } else {
        format.SetTrimming(StringTrimmingNone);
    }
    return format;
}

}  // namespace

// The clip and origin are kept, so they now apply to the new bitmap.
Bitmap* DeviceContext::SelectBitmap(Bitmap* bitmap) {
    Bitmap* previous = bitmap_;
    bitmap_ = bitmap;
    return previous;
}

// With origin (10, 5), the rectangle (0, 0, 20, 20) becomes the pixel clip (10, 5, 30, 25). With
// no clip yet, the shifted rectangle is stored as is. The result of IntersectRect is stored
// whether or not the rectangles overlap.
void DeviceContext::IntersectClipRect(const CRect& rect) {
    CRect clip = rect;
    clip.OffsetRect(origin_.x, origin_.y);
    if (clip_) {
        clip.IntersectRect(*clip_, clip);
    }
    clip_ = clip;
}

void DeviceContext::SelectClipRect(const CRect& rect) {
    CRect clip = rect;
    clip.OffsetRect(origin_.x, origin_.y);
    clip_ = clip;
}

// The stored clip is converted back with the current origin. A clip of (10, 5, 30, 25) reads as
// (0, 0, 20, 20) under origin (10, 5) but as (10, 5, 30, 25) under origin (0, 0).
std::optional<CRect> DeviceContext::GetClipRect() const {
    if (!clip_) {
        return std::nullopt;
    }
    CRect clip = *clip_;
    clip.OffsetRect(-origin_.x, -origin_.y);
    return clip;
}

CPoint DeviceContext::SetViewportOrg(CPoint origin) {
    const CPoint previous = origin_;
    origin_ = origin;
    return previous;
}

CPoint DeviceContext::OffsetViewportOrg(int dx, int dy) {
    return SetViewportOrg(CPoint(origin_.x + dx, origin_.y + dy));
}

// The level is the stack depth after the push, so the first save returns 1. The selected bitmap is
// not saved.
int DeviceContext::SaveDC() {
    saved_.push_back({clip_, origin_, font_, textColor_, backColor_, backMode_});
    return static_cast<int>(saved_.size());
}

// Only levels 1 to the stack depth are accepted; zero and negative levels return false. Restoring
// a level also discards it and every later level, so restoring 2 of 3 leaves one saved state.
bool DeviceContext::RestoreDC(int level) {
    if (level <= 0 || static_cast<size_t>(level) > saved_.size()) {
        return false;
    }
    // The entry is copied before the resize, because the resize destroys it.
    const State state = saved_[static_cast<size_t>(level) - 1];
    saved_.resize(static_cast<size_t>(level) - 1);
    clip_ = state.clip;
    origin_ = state.origin;
    font_ = state.font;
    textColor_ = state.textColor;
    backColor_ = state.backColor;
    backMode_ = state.backMode;
    return true;
}

// Source coordinates are shifted by the source's origin and destination coordinates by this
// origin. Only this context's clip applies. A zero width or height still returns true.
bool DeviceContext::BitBlt(int x, int y, int w, int h, const DeviceContext& source, int sx,
                           int sy) {
    if (!IsValid() || !source.IsValid() || w < 0 || h < 0) {
        return false;
    }
    const CRect* clip = clip_ ? &*clip_ : nullptr;
    sx += source.origin_.x;
    sy += source.origin_.y;
    bitmap_->CopyFrom(*source.bitmap_, CRect(sx, sy, sx + w, sy + h),
                      CPoint(x + origin_.x, y + origin_.y), clip);
    return true;
}

bool DeviceContext::StretchBlt(int x, int y, int w, int h, const DeviceContext& source, int sx,
                               int sy, int sw, int sh) {
    if (!IsValid() || !source.IsValid() || w < 0 || h < 0 || sw < 0 || sh < 0) {
        return false;
    }
    const CRect* clip = clip_ ? &*clip_ : nullptr;
    sx += source.origin_.x;
    sy += source.origin_.y;
    x += origin_.x;
    y += origin_.y;
    bitmap_->StretchFrom(*source.bitmap_, CRect(sx, sy, sx + sw, sy + sh),
                         CRect(x, y, x + w, y + h), InterpolationModeNearestNeighbor, clip);
    return true;
}

// Only AC_SRC_OVER is accepted and BlendFlags is not read. The AC_SRC_ALPHA bit selects
// source-over blending by the source's own alpha.
bool DeviceContext::AlphaBlend(int x, int y, int w, int h, const DeviceContext& source, int sx,
                               int sy, int sw, int sh, BLENDFUNCTION blend) {
    if (!IsValid() || !source.IsValid() || w < 0 || h < 0 || sw < 0 || sh < 0 ||
        blend.BlendOp != AC_SRC_OVER) {
        return false;
    }
    const CRect* clip = clip_ ? &*clip_ : nullptr;
    sx += source.origin_.x;
    sy += source.origin_.y;
    x += origin_.x;
    y += origin_.y;
    bitmap_->BlendFrom(*source.bitmap_, CRect(sx, sy, sx + sw, sy + sh), CRect(x, y, x + w, y + h),
                       blend.SourceConstantAlpha, (blend.AlphaFormat & AC_SRC_ALPHA) != 0, clip);
    return true;
}

void DeviceContext::FillSolidRect(int x, int y, int w, int h, COLORREF color) {
    FillSolidRect(CRect(x, y, x + w, y + h), color);
}

void DeviceContext::FillSolidRect(const CRect& rect, COLORREF color) {
    if (!IsValid()) {
        return;
    }
    CRect area = rect;
    area.OffsetRect(origin_.x, origin_.y);
    // Bitmap::Fill takes no clip, so the clip is applied here. A fill that misses the clip does
    // nothing.
    if (clip_ && !area.IntersectRect(area, *clip_)) {
        return;
    }
    bitmap_->FillOpaque(area, color);
}

COLORREF DeviceContext::GetPixel(int x, int y) const {
    x += origin_.x;
    y += origin_.y;
    // The bitmap is only dereferenced after IsValid passes. Both the bounds test and the clip test
    // use bitmap pixels.
    if (!IsValid() || !bitmap_->Bounds().PtInRect({x, y}) || (clip_ && !clip_->PtInRect({x, y}))) {
        return CLR_INVALID;
    }
    return ColorrefFromArgb(bitmap_->GetPixel(x, y));
}

Font DeviceContext::SelectFont(const Font& font) {
    Font previous = font_;
    font_ = font;
    return previous;
}

COLORREF DeviceContext::SetTextColor(COLORREF color) {
    const COLORREF previous = textColor_;
    textColor_ = color;
    return previous;
}

COLORREF DeviceContext::SetBkColor(COLORREF color) {
    const COLORREF previous = backColor_;
    backColor_ = color;
    return previous;
}

// Unknown modes leave the mode as it is, but the current mode is still returned.
int DeviceContext::SetBkMode(int mode) {
    const int previous = backMode_;
    if (mode == TRANSPARENT || mode == OPAQUE) {
        backMode_ = mode;
    }
    return previous;
}

int DeviceContext::DrawText(const CString& text, const CRect& rect, unsigned format) {
    CRect copy = rect;
    // The copy and the cleared DT_CALCRECT leave the caller's rectangle untouched and make sure
    // the text is drawn.
    return DrawText(text, copy, format & ~DT_CALCRECT);
}

int DeviceContext::DrawText(const CString& text, CRect& rect, unsigned format) {
    // Empty text returns 0 and leaves `rect` unchanged, even with DT_CALCRECT.
    if (text.empty()) {
        return 0;
    }
    const Font& font = font_ ? font_ : DefaultFont();
    const StringFormat stringFormat = FormatFor(format);
    CString shown = text;
    // Line breaks become spaces, so single-line text cannot grow more lines and keeps its length.
    if ((format & DT_SINGLELINE) != 0) {
        for (wchar_t& c : shown) {
            if (c == L'\r' || c == L'\n') {
                c = L' ';
            }
        }
    }
    Graphics graphics(*this);
    graphics.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
    const RectF layout(rect);
    const RectF box = graphics.MeasureString(shown, font, layout, stringFormat);
    // Sizes are rounded up, so a measured height of 14.2 gives 15. Only the box's width and height
    // are used: a DT_CALCRECT result always starts at rect's left and top, even when centred.
    const int height = static_cast<int>(std::ceil(box.Height));
    if ((format & DT_CALCRECT) != 0) {
        rect.right = rect.left + static_cast<int>(std::ceil(box.Width));
        rect.bottom = rect.top + height;
        return height;
    }
    // Validity is checked only on the drawing path; the DT_CALCRECT path returns earlier.
    if (!graphics.IsValid()) {
        return 0;
    }
    if (backMode_ == OPAQUE) {
        // The extra clip is saved and restored around the fill, so it limits only the background.
        // Clipping of the text itself is left to the format's NoClip flag.
        const GraphicsState state = graphics.Save();
        if ((format & DT_NOCLIP) == 0) {
            graphics.IntersectClip(rect);
        }
        graphics.FillRectangle(Color::FromCOLORREF(backColor_), box);
        graphics.Restore(state);
    }
    graphics.DrawString(shown, font, layout, stringFormat, Color::FromCOLORREF(textColor_));
    return height;
}

}  // namespace LumoUI

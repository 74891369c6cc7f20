/*
 * Measures one line of text once, so an editor can map between character indexes and x positions
 * and draw the line exactly where it was measured. The constructor turns CR, LF and tab into
 * spaces and lays the text out unhinted on the thread's measuring context, in single-paragraph
 * mode. It then records each character's logical start x, plus the line's end as a final stop.
 * CaretX and IndexAtX read only these stops, while Draw renders the retained layout through cairo
 * onto the device context's bitmap.
 */
#include "lumoui/gfx/text_line.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "lumoui/gfx/cairo_handles.h"
#include "lumoui/gfx/font_data.h"
#include "lumoui/gfx/text_engine.h"

namespace LumoUI {

// Stays empty when the font was invalid; Draw checks for that.
struct TextLine::Layout {
    gfx::PangoLayoutPtr layout;
};

TextLine::TextLine(const Font& font, const CString& text) : layout_(std::make_unique<Layout>()) {
    CString shown = text;
    for (wchar_t& c : shown) {
        if (c == L'\r' || c == L'\n' || c == L'\t') {
            c = L' ';
        }
    }
    // Every stop starts at 0, so with an invalid font there are Length() + 1 zero stops, a width
    // of 0 and a height of 0.
    stops_.assign(shown.size() + 1, 0.0);
    if (!font.IsValid()) {
        return;
    }
    // The measuring context lays out without hinting, so positions do not depend on where
    // the line is drawn.
    layout_->layout.reset(pango_layout_new(gfx::MeasuringContext()));
    PangoLayout* layout = layout_->layout.get();
    pango_layout_set_font_description(layout, font.Data()->description.get());
    if (font.Data()->attributes) {
        pango_layout_set_attributes(layout, font.Data()->attributes.get());
    }
    // Any other paragraph separators left in the text stay on this one line.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    const std::string utf8 = WideToUtf8(shown);
    // Where each character starts in the UTF-8 text (invalid characters become the
    // three-byte replacement character there).
    std::vector<int> byteOffsets;
    byteOffsets.reserve(shown.size() + 1);
    int offset = 0;
    for (wchar_t c : shown) {
        byteOffsets.push_back(offset);
        const auto value = static_cast<char32_t>(c);
        const bool invalid = value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF);
        // Byte count of each character's UTF-8 form. Example: values 0x41, 0xE9, 0x20AC give
        // offsets 0, 1 and 3, and an end offset of 6.
        offset += value < 0x80 ? 1 : value < 0x800 ? 2 : (value < 0x10000 || invalid) ? 3 : 4;
    }
    byteOffsets.push_back(offset);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    // One walk over the characters, each one's logical extents in turn.
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    size_t index = 0;
    do {
        // Pango gives byte indexes in increasing order, so index only moves forward over the walk.
        const int byte = pango_layout_iter_get_index(iter);
        while (index < shown.size() && byteOffsets[index] < byte) {
            ++index;
        }
        if (index < shown.size() && byteOffsets[index] == byte) {
            PangoRectangle extents;
            pango_layout_iter_get_char_extents(iter, &extents);
            stops_[index] = static_cast<double>(extents.x) / PANGO_SCALE;
        }
    } while (pango_layout_iter_next_char(iter));
    pango_layout_iter_free(iter);
    // The position after the last character is the end of the line's logical extent.
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // The last stop is set from the layout's logical extent, so Width() covers the whole line.
    stops_.back() = static_cast<double>(logical.x + logical.width) / PANGO_SCALE;
    // Rounded up to whole pixels: 15.2 px gives 16.
    height_ = static_cast<int>(std::ceil(static_cast<double>(logical.height) / PANGO_SCALE));
}

TextLine::~TextLine() = default;
TextLine::TextLine(TextLine&&) noexcept = default;
TextLine& TextLine::operator=(TextLine&&) noexcept = default;

double TextLine::CaretX(int index) const {
    // Out-of-range indexes clamp: -3 gives stops_[0], and Length() + 5 gives the width.
    return stops_[static_cast<size_t>(std::clamp(index, 0, Length()))];
}

// Example: with stops 0, 8, 16, x = 11 finds 16 at index 2; 11 - 8 = 3 is less than 5, so the
// result is 1. x = 12 is a tie (4 and 4) and goes right to 2. x at or past 16 gives Length().
int TextLine::IndexAtX(double x) const {
    // The first stop right of x, then whichever of it and the one before is nearer.
    const auto after = std::upper_bound(stops_.begin(), stops_.end(), x);
    if (after == stops_.begin()) {
        return 0;
    }
    if (after == stops_.end()) {
        return Length();
    }
    const auto index = static_cast<int>(after - stops_.begin());
    return x - stops_[static_cast<size_t>(index - 1)] < *after - x ? index - 1 : index;
}

void TextLine::Draw(DeviceContext& dc, double x, double y, COLORREF color,
                    const CRect& clip) const {
    if (!layout_->layout || !dc.IsValid() || Length() == 0) {
        return;
    }
    const CPoint origin = dc.GetViewportOrg();
    CRect area = clip;
    // The clip is in logical coordinates; adding the viewport origin puts it in device pixels
    // before it is intersected with the device clip.
    area.OffsetRect(origin.x, origin.y);
    if (const std::optional<CRect> dcClip = dc.GetDeviceClipRect()) {
        if (!area.IntersectRect(area, *dcClip)) {
            return;
        }
    }
    if (area.IsRectEmpty()) {
        return;
    }
    Bitmap* bitmap = dc.GetBitmap();
    gfx::CairoPtr cr(cairo_create(bitmap->Surface()));
    cairo_rectangle(cr.get(), area.left, area.top, area.Width(), area.Height());
    // The clip is set before the translation, so it stays in device pixels.
    cairo_clip(cr.get());
    cairo_translate(cr.get(), origin.x, origin.y);
    cairo_set_source_rgb(cr.get(), GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                         GetBValue(color) / 255.0);
    // The current point is where pango_cairo_show_layout puts the layout's top-left, so y is the
    // top, not the baseline.
    cairo_move_to(cr.get(), x, y);
    pango_cairo_show_layout(cr.get(), layout_->layout.get());
    // The cairo context is destroyed, then the surface is flushed, so the bitmap memory holds the
    // finished drawing.
    cr.reset();
    cairo_surface_flush(bitmap->Surface());
}

}  // namespace LumoUI

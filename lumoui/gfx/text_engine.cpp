/*
 * Lays strings out with pango for the graphics layer and keeps each thread's pango state in step
 * with font registration. NoteFontsChanged bumps a process-wide generation. FontMapForThisThread
 * compares that generation with a thread-local copy, so each thread tells its fontconfig map to
 * reload once after a change. MeasuringContext rebuilds its thread-local context whenever the
 * default map is a different object. LayOutText builds a layout from a Font's description and
 * attributes, applies width, wrapping and ellipsizing from the StringFormat, collects the lines
 * that fit, and then shifts their origins and their union box into the rectangle's coordinates.
 */
#include "lumoui/gfx/text_engine.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>

#include "lumoui/gfx/font_data.h"
#include "lumoui/gfx/text_layout.h"

namespace LumoUI::gfx {

namespace {

// Never decreases; a thread's or a layout's stored copy that differs from it means the set of
// fonts changed since that copy was taken.
std::atomic<unsigned> g_fontGeneration{0};
// Counts only LayOutText calls that got past the empty-text check; relaxed order, since it orders
// no other data.
std::atomic<uint64_t> g_layouts{0};

// Pango units per pixel: pango extents are divided by it to get pixels, and pixel sizes are
// multiplied by it before being given to pango.
constexpr double kUnit = PANGO_SCALE;

// Near and any unlisted alignment map to left.
PangoAlignment PangoAlignmentFor(StringAlignment a) {
    switch (a) {
        case StringAlignmentCenter:
            return PANGO_ALIGN_CENTER;
        case StringAlignmentFar:
            return PANGO_ALIGN_RIGHT;
        default:
            return PANGO_ALIGN_LEFT;
    }
}

// Where a block of `size` starts in a span of `span` beginning at `start`.
double Align(StringAlignment a, double start, double span, double size) {
    // Example: Center with start 10, span 100, size 40 gives 10 + 30 = 40; Far gives 70. A block
    // wider than the span gets an offset before start.
    switch (a) {
        case StringAlignmentCenter:
            return start + (span - size) / 2;
        case StringAlignmentFar:
            return start + span - size;
        default:
            return start;
    }
}

// Only ' ' is stripped, not tabs or other spaces; an all-space text becomes empty, which
// LayOutText treats as nothing to lay out.
std::string TextForLayout(const CString& text, const StringFormat& format) {
    std::string utf8 = WideToUtf8(text);
    if (!format.HasFlag(StringFormatFlagsMeasureTrailingSpaces)) {
        // Trailing spaces take no room in alignment unless the format measures them.
        while (!utf8.empty() && utf8.back() == ' ') {
            utf8.pop_back();
        }
    }
    return utf8;
}

}  // namespace

void NoteFontsChanged() {
    // Writes made before the bump are visible to any thread that acquires the new value.
    g_fontGeneration.fetch_add(1, std::memory_order_acq_rel);
}

unsigned FontGeneration() {
    return g_fontGeneration.load(std::memory_order_acquire);
}

PangoFontMap* FontMapForThisThread() {
    // Starts at 0, the counter's initial value, so a new thread reloads nothing until a change has
    // happened.
    thread_local unsigned seen = 0;
    PangoFontMap* map = pango_cairo_font_map_get_default();
    const unsigned now = g_fontGeneration.load(std::memory_order_acquire);
    if (seen != now) {
        seen = now;
        // Only fontconfig-backed maps are told to reload; a map of another type is returned
        // unchanged.
        if (PANGO_IS_FC_FONT_MAP(map)) {
            pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
        }
    }
    return map;
}

PangoContext* MeasuringContext() {
    thread_local PangoContextPtr context;
    PangoFontMap* map = FontMapForThisThread();
    // Built on first use on this thread, and rebuilt when the default map is no longer the one the
    // context came from.
    if (!context || pango_context_get_font_map(context.get()) != map) {
        context.reset(pango_font_map_create_context(map));
        // Grey antialiasing, no hinting and unrounded glyph positions make advances independent of
        // hinting and pixel position.
        FontOptionsPtr options(cairo_font_options_create());
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context.get(), options.get());
        pango_context_set_round_glyph_positions(context.get(), FALSE);
    }
    return context.get();
}

// Only the three GridFit hints count; SystemDefault and the plain hints do not.
bool IsGridFit(TextRenderingHint hint) {
    return hint == TextRenderingHintSingleBitPerPixelGridFit ||
           hint == TextRenderingHintAntiAliasGridFit || hint == TextRenderingHintClearTypeGridFit;
}

// Replaces the context's font options on each call. Single-bit hints turn antialiasing off.
// SystemDefault keeps cairo's defaults. GridFit hints hint metrics, with full hinting for single
// bit and slight hinting otherwise. The rest are unhinted. Glyph positions are rounded only for
// GridFit hints.
void ApplyRenderingHint(PangoContext* context, TextRenderingHint hint) {
    FontOptionsPtr options(cairo_font_options_create());
    const bool singleBit = hint == TextRenderingHintSingleBitPerPixelGridFit ||
                           hint == TextRenderingHintSingleBitPerPixel;
    cairo_font_options_set_antialias(options.get(),
                                     singleBit ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    if (hint == TextRenderingHintSystemDefault) {
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_DEFAULT);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_DEFAULT);
    } else if (IsGridFit(hint)) {
        cairo_font_options_set_hint_style(
            options.get(), singleBit ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
    } else {
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    }
    pango_cairo_context_set_font_options(context, options.get());
    pango_context_set_round_glyph_positions(context, IsGridFit(hint) ? TRUE : FALSE);
}

LaidOutText LayOutText(PangoContext* context, const CString& text, const Font& font,
                       const RectF& rect, const StringFormat& format, bool roundOrigin) {
    LaidOutText result;
    const FontData* data = font.Data();
    const std::string utf8 = TextForLayout(text, format);
    // A font without data or an empty trimmed text gives a default result: no layout, no lines, an
    // empty box and clip false.
    if (data == nullptr || utf8.empty()) {
        return result;
    }
    g_layouts.fetch_add(1, std::memory_order_relaxed);
    result.layout.reset(pango_layout_new(context));
    PangoLayout* layout = result.layout.get();
    pango_layout_set_font_description(layout, data->description.get());
    if (data->attributes) {
        pango_layout_set_attributes(layout, data->attributes.get());
    }
    // The length is given in UTF-8 bytes.
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));

    const bool boundedWidth = rect.Width > 0;
    const bool boundedHeight = rect.Height > 0;
    // NoWrap turns off only wrapping; ellipsizing can still give the layout a width.
    const bool wrap = boundedWidth && !format.HasFlag(StringFormatFlagsNoWrap);
    const StringTrimming trimming = format.GetTrimming();
    const bool ellipsize = boundedWidth && (trimming == StringTrimmingEllipsisCharacter ||
                                            trimming == StringTrimmingEllipsisWord ||
                                            trimming == StringTrimmingEllipsisPath);
    // With a width the lines are aligned inside it; without one, relative to the widest
    // line, and the block is placed below.
    const bool widthSet = wrap || ellipsize;
    if (widthSet) {
        pango_layout_set_width(layout, static_cast<int>(rect.Width * kUnit));
    }
    if (wrap) {
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    if (ellipsize) {
        pango_layout_set_ellipsize(layout, trimming == StringTrimmingEllipsisPath
                                               ? PANGO_ELLIPSIZE_MIDDLE
                                               : PANGO_ELLIPSIZE_END);
        // The height makes pango ellipsize at the last line that fits, which only matters when
        // wrapping can produce several lines.
        if (wrap && boundedHeight) {
            pango_layout_set_height(layout, static_cast<int>(rect.Height * kUnit));
        }
    }
    pango_layout_set_alignment(layout, PangoAlignmentFor(format.GetAlignment()));

    // The lines to show: all of them, or with a line limit those that fit entirely.
    const bool lineLimit = boundedHeight && format.HasFlag(StringFormatFlagsLineLimit);
    // The union of the kept lines' logical extents, in pango units.
    PangoRectangle box{0, 0, 0, 0};
    bool any = false;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        // Half a unit of tolerance: with a height of 20 px (20480 units), a line ending at 20480
        // is kept and one ending at 20481 is not. Every later line is dropped with it.
        if (lineLimit && logical.y + logical.height > rect.Height * kUnit + 0.5) {
            break;
        }
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle own;
        pango_layout_line_get_extents(line, nullptr, &own);
        result.lines.push_back(
            {line, (logical.x - own.x) / kUnit, pango_layout_iter_get_baseline(iter) / kUnit});
        if (!any) {
            box = logical;
            any = true;
        } else {
            const int right = std::max(box.x + box.width, logical.x + logical.width);
            const int bottom = std::max(box.y + box.height, logical.y + logical.height);
            box.x = std::min(box.x, logical.x);
            box.y = std::min(box.y, logical.y);
            box.width = right - box.x;
            box.height = bottom - box.y;
        }
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    // No line fits the height: the layout is kept, but there are no lines and the box is empty.
    if (!any) {
        return result;
    }

    const double boxX = box.x / kUnit;
    const double boxY = box.y / kUnit;
    const double boxW = box.width / kUnit;
    const double boxH = box.height / kUnit;
    // With a width, pango has already aligned the lines inside it, so the layout starts at rect.X.
    // Otherwise the box is aligned in the width (0 when unbounded, so it is placed around rect.X)
    // and boxX is removed. Example: Center, X 10, width 100, boxW 40, boxX 0 gives left 40.
    double left =
        widthSet ? rect.X
                 : Align(format.GetAlignment(), rect.X, std::max(0.0f, rect.Width), boxW) - boxX;
    // Vertical placement always uses the box. Example: Far, Y 0, height 50, boxH 20, boxY 0 gives
    // top 30.
    double top = Align(format.GetLineAlignment(), rect.Y, std::max(0.0f, rect.Height), boxH) - boxY;
    // Rounding moves the lines and the box together, so they stay consistent.
    if (roundOrigin) {
        left = std::round(left);
        top = std::round(top);
    }
    for (TextLine& line : result.lines) {
        line.x += left;
        line.baseline += top;
    }
    result.box = RectF(static_cast<float>(left + boxX), static_cast<float>(top + boxY),
                       static_cast<float>(boxW), static_cast<float>(boxH));
    // Clipping needs both directions bounded.
    result.clip = boundedWidth && boundedHeight && !format.HasFlag(StringFormatFlagsNoClip);
    return result;
}

}  // namespace LumoUI::gfx

namespace LumoUI {

uint64_t TextLayoutCount() {
    return gfx::g_layouts.load(std::memory_order_relaxed);
}

}  // namespace LumoUI

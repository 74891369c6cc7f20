#include "lumoui/gfx/surface_painter.h"

#include <cmath>

#include "lumoui/gfx/cairo_handles.h"

namespace LumoUI::gfx {

cairo_filter_t FilterFor(InterpolationMode mode) {
    switch (mode) {
        case InterpolationModeNearestNeighbor:
            return CAIRO_FILTER_NEAREST;
        case InterpolationModeHighQuality:
        case InterpolationModeHighQualityBilinear:
            return CAIRO_FILTER_GOOD;
        case InterpolationModeBicubic:
        case InterpolationModeHighQualityBicubic:
            return CAIRO_FILTER_BEST;
        default:
            return CAIRO_FILTER_BILINEAR;
    }
}

namespace {

double TargetScale(cairo_t* cr) {
    double x = 1.0;
    double y = 1.0;
    cairo_surface_get_device_scale(cairo_get_target(cr), &x, &y);
    return x;
}

// True when user space maps to the target's pixels by a translation only (the target's
// device scale apart).
bool IsTranslation(cairo_t* cr, cairo_matrix_t* m) {
    cairo_get_matrix(cr, m);
    return m->xx == 1.0 && m->yy == 1.0 && m->xy == 0.0 && m->yx == 0.0;
}

}  // namespace

void PaintBitmapRect(cairo_t* cr, const Bitmap& source, const CRect& sourceRect, const RectF& dest,
                     cairo_filter_t filter, double opacity) {
    if (source.IsEmpty() || sourceRect.IsRectEmpty() || dest.IsEmptyArea() || opacity <= 0) {
        return;
    }
    CRect visible;
    if (!visible.IntersectRect(sourceRect, source.Bounds())) {
        return;
    }
    const double scaleX = dest.Width / sourceRect.Width();
    const double scaleY = dest.Height / sourceRect.Height();
    double x = dest.X + (visible.left - sourceRect.left) * scaleX;
    double y = dest.Y + (visible.top - sourceRect.top) * scaleY;
    double w = visible.Width() * scaleX;
    double h = visible.Height() * scaleY;

    const double targetScale = TargetScale(cr);
    // Pixels of one density drawn at another (an image without a variant for this scale)
    // are resampled with a good filter rather than repeated.
    if (filter == CAIRO_FILTER_NEAREST && source.Scale() != targetScale) {
        filter = CAIRO_FILTER_GOOD;
    }
    cairo_matrix_t m;
    bool copy = false;
    if (scaleX == 1.0 && scaleY == 1.0 && IsTranslation(cr, &m)) {
        // An unscaled copy. On a scaled target at a matching density it is moved onto whole
        // device pixels (by less than half a pixel, at fractional scales), so it stays sharp.
        const double deviceX = (x + m.x0) * targetScale;
        const double deviceY = (y + m.y0) * targetScale;
        if (source.Scale() == targetScale && targetScale != 1.0) {
            x = std::round(deviceX) / targetScale - m.x0;
            y = std::round(deviceY) / targetScale - m.y0;
            const CRect pixels = source.ToPixels(visible);
            w = pixels.Width() / targetScale;
            h = pixels.Height() / targetScale;
            copy = true;
        } else if (source.Scale() == targetScale) {
            copy = deviceX == std::floor(deviceX) && deviceY == std::floor(deviceY);
        }
    }

    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    if (copy) {
        cairo_set_source_surface(cr, source.Surface(), x - visible.left, y - visible.top);
        cairo_pattern_set_filter(cairo_get_source(cr), filter);
    } else {
        SurfacePtr part(cairo_surface_create_for_rectangle(
            source.Surface(), visible.left, visible.top, visible.Width(), visible.Height()));
        PatternPtr pattern(cairo_pattern_create_for_surface(part.get()));
        cairo_matrix_t p;
        cairo_matrix_init(&p, 1.0 / scaleX, 0, 0, 1.0 / scaleY, -x / scaleX, -y / scaleY);
        cairo_pattern_set_matrix(pattern.get(), &p);
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern.get(), filter);
        cairo_set_source(cr, pattern.get());
    }
    if (opacity >= 1.0) {
        cairo_fill(cr);
    } else {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
    cairo_restore(cr);
}

}  // namespace LumoUI::gfx

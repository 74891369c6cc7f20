/*
 * Keeps a key outline as per-pixel coverage. Build draws the rounded rectangle in white into a
 * scratch bitmap the size of the key plus a margin, then records each device pixel with non-zero
 * alpha at its absolute device position in the target image. Blend then lays any opaque colour
 * through those coverages: a fully covered pixel is replaced outright, a partly covered one is
 * mixed channel by channel with rounding, and an optional byte mask can limit the pixels touched.
 * Each Build discards the pixels of the previous one.
 */
#include "lumoui/controls/key_outline.h"

#include <cmath>

#include "lumoui/core/m_render.h"
#include "lumoui/gfx/bitmap.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

// One premultiplied channel: `source` over `dest` at `coverage` of 255.
uint32_t Mix(uint32_t source, uint32_t dest, uint32_t coverage) {
    // Adding 127 rounds to the nearest value instead of truncating; source 255 over dest 0 at
    // coverage 128 gives (32640 + 127) / 255 = 128.
    return (source * coverage + dest * (255 - coverage) + 127) / 255;
}

}  // namespace

void KeyOutline::Build(const CRect& key, int corner, float width, double scale) {
    key_ = key;
    scale_ = scale;
    built_ = true;
    pixels_.clear();
    // Half the line width, rounded up, plus one pixel for antialiasing: a width of 2 gives a
    // margin of 2 on every side, so the whole stroke falls inside bounds_.
    const int margin = static_cast<int>(std::ceil(width / 2.0f)) + 1;
    bounds_ = key;
    bounds_.InflateRect(margin, margin);
    if (bounds_.IsRectEmpty()) {
        return;
    }
    Bitmap mask(bounds_.Width(), bounds_.Height(), scale);
    {
        Graphics graphics(mask);
        graphics.SetSmoothingMode(SmoothingModeHighQuality);
        // The stroke is drawn at (margin, margin), so the mask's top-left corner lines up with
        // bounds_.
        MRender::DrawRoundRectange(graphics, margin, margin, key.Width(), key.Height(), corner,
                                   Color(0xFFFFFFFF), width, false, Color());
    }
    const PixelView view = mask.View();
    // Converting bounds_ to device pixels makes each stored position absolute in an image of the
    // same scale, so Blend can index the view directly.
    const CPoint origin = mask.ToPixels(bounds_).TopLeft();
    for (int y = 0; y < view.height; ++y) {
        const uint32_t* row = view.Row(y);
        for (int x = 0; x < view.width; ++x) {
            // The white stroke's alpha is its coverage; pixels with zero alpha are skipped, which
            // keeps every stored coverage between 1 and 255.
            if (const uint32_t coverage = row[x] >> 24; coverage != 0) {
                pixels_.push_back({origin.x + x, origin.y + y, coverage});
            }
        }
    }
}

void KeyOutline::Blend(const PixelView& view, ARGB color, const uint8_t* only) const {
    if (view.IsEmpty()) {
        return;
    }
    const uint32_t red = (color >> 16) & 0xFF;
    const uint32_t green = (color >> 8) & 0xFF;
    const uint32_t blue = color & 0xFF;
    for (const Pixel& p : pixels_) {
        // Positions outside the view are skipped, so an outline that reaches past the image edge
        // is clipped rather than written out of range.
        if (p.x < 0 || p.y < 0 || p.x >= view.width || p.y >= view.height) {
            continue;
        }
        if (only != nullptr && only[static_cast<size_t>(p.y) * view.width + p.x] == 0) {
            continue;
        }
        uint32_t& pixel = view.Row(p.y)[p.x];
        // Full coverage writes the colour with opaque alpha and skips the per-channel arithmetic.
        if (p.coverage == 255) {
            pixel = 0xFF000000 | (red << 16) | (green << 8) | blue;
            continue;
        }
        // Alpha mixes 255 over the existing alpha by the same coverage, so the result is the
        // opaque colour composited over the premultiplied pixel.
        pixel = (Mix(255, pixel >> 24, p.coverage) << 24) |
                (Mix(red, (pixel >> 16) & 0xFF, p.coverage) << 16) |
                (Mix(green, (pixel >> 8) & 0xFF, p.coverage) << 8) |
                Mix(blue, pixel & 0xFF, p.coverage);
    }
}

}  // namespace LumoUI

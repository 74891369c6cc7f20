/*
 * Wraps a cairo ARGB32 image surface with a logical size and a scale, the surface measuring the
 * logical size times the scale in device pixels. Pixel reads, fills and same-scale copies work
 * directly on the premultiplied memory given by View, followed by MarkDirty so cairo sees the
 * change; stretching, blending and copies between scales draw through a cairo context instead. A
 * process-wide default scale applies to bitmaps created without one. A bitmap without a surface is
 * empty, and pixel reads, writes and copies on it return zero or do nothing.
 */
#include "lumoui/gfx/bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "lumoui/base/pixel_format.h"
#include "lumoui/gfx/cairo_handles.h"
#include "lumoui/gfx/surface_painter.h"

namespace LumoUI {

namespace {

// cairo's image surfaces address at most 32767 pixels in each direction.
constexpr int kMaxSide = 32767;

// Read by Create and Resize for bitmaps made without a scale; SetDefaultScale stores only
// sanitised values.
std::atomic<double> defaultScale{1.0};

// A usable scale: positive and finite, else 1.
double SaneScale(double scale) {
    // NaN, infinities, zero and negative scales all become 1.
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

// A logical length or coordinate in device pixels.
int Scaled(int value, double scale) {
    // Rounds to nearest, halves away from zero: at scale 1.5 a width of 15 gives 22.5, rounded to
    // 23, and a coordinate of -3 gives -4.5, rounded to -5.
    return scale == 1.0 ? value : static_cast<int>(std::lround(value * scale));
}

cairo_surface_t* NewSurface(int width, int height, double scale) {
    // Checked in device pixels, so at scale 2 a logical width of 16384 already fails, as it needs
    // 32768.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo returns an error surface rather than null when creation fails; it is destroyed and
    // null returned.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    if (scale != 1.0) {
        // The device scale lets cairo drawing use logical coordinates while the memory stays in
        // device pixels.
        cairo_surface_set_device_scale(surface, scale, scale);
    }
    return surface;
}

// A context drawing into `target`, limited to `clip` when one is given.
gfx::CairoPtr ContextFor(const Bitmap& target, const CRect* clip) {
    gfx::CairoPtr cr(cairo_create(target.Surface()));
    if (clip != nullptr) {
        // The clip is in logical coordinates, matching the device scale of the surface.
        cairo_rectangle(cr.get(), clip->left, clip->top, clip->Width(), clip->Height());
        cairo_clip(cr.get());
    }
    return cr;
}

// The rectangle of `target` that a drawing limited to `rect` and `clip` may change.
CRect Limit(const Bitmap& target, const CRect& rect, const CRect* clip) {
    CRect limited;
    // An empty result means the drawing cannot change any part of the target.
    limited.IntersectRect(rect, target.Bounds());
    if (clip != nullptr) {
        limited.IntersectRect(limited, *clip);
    }
    return limited;
}

}  // namespace

Bitmap::Bitmap(int width, int height) {
    Create(width, height);
}

Bitmap::Bitmap(int width, int height, double scale) {
    Create(width, height, scale);
}

void Bitmap::SetDefaultScale(double scale) {
    defaultScale.store(SaneScale(scale));
}

double Bitmap::DefaultScale() {
    return defaultScale.load();
}

Bitmap::~Bitmap() {
    Reset();
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixelWidth_(std::exchange(other.pixelWidth_, 0)),
      pixelHeight_(std::exchange(other.pixelHeight_, 0)),
      scale_(std::exchange(other.scale_, 1.0)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        Reset();
        // Reset releases this bitmap's own surface first; the moved-from bitmap is left empty with
        // scale 1.
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixelWidth_ = std::exchange(other.pixelWidth_, 0);
        pixelHeight_ = std::exchange(other.pixelHeight_, 0);
        scale_ = std::exchange(other.scale_, 1.0);
    }
    return *this;
}

void Bitmap::Adopt(_cairo_surface* surface, int width, int height, double scale) {
    Reset();
    // Takes ownership of the surface; a null surface leaves the bitmap empty, which is how a
    // failed NewSurface shows as IsEmpty. The device size is read from the surface, the logical
    // size taken as given.
    if (surface != nullptr) {
        surface_ = surface;
        width_ = width;
        height_ = height;
        pixelWidth_ = cairo_image_surface_get_width(surface);
        pixelHeight_ = cairo_image_surface_get_height(surface);
        scale_ = scale;
    }
}

void Bitmap::Reset() {
    if (surface_ != nullptr) {
        cairo_surface_destroy(surface_);
    }
    surface_ = nullptr;
    width_ = 0;
    height_ = 0;
    pixelWidth_ = 0;
    pixelHeight_ = 0;
    scale_ = 1.0;
}

Bitmap Bitmap::Clone() const {
    Bitmap copy;
    if (IsEmpty()) {
        return copy;
    }
    // The copy keeps the logical size and scale; rows are copied one at a time through each view's
    // Row, so only pixel bytes move.
    copy.Adopt(NewSurface(pixelWidth_, pixelHeight_, scale_), width_, height_, scale_);
    if (!copy.IsEmpty()) {
        const PixelView in = View();
        const PixelView out = copy.View();
        for (int y = 0; y < pixelHeight_; ++y) {
            std::memcpy(out.Row(y), in.Row(y), static_cast<size_t>(pixelWidth_) * 4);
        }
        // Tells cairo the memory was written directly.
        copy.MarkDirty();
    }
    return copy;
}

bool Bitmap::Create(int width, int height) {
    return Create(width, height, DefaultScale());
}

bool Bitmap::Create(int width, int height, double scale) {
    scale = SaneScale(scale);
    if (width <= 0 || height <= 0) {
        Reset();
        return false;
    }
    // The device size is at least one pixel: width 1 at scale 0.4 rounds to 0 and is raised to 1.
    Adopt(NewSurface(std::max(1, Scaled(width, scale)), std::max(1, Scaled(height, scale)), scale),
          width, height, scale);
    return !IsEmpty();
}

void Bitmap::SetScale(double scale) {
    scale = SaneScale(scale);
    // Keeps the device pixels and derives a new logical size from them.
    if (IsEmpty() || scale == scale_) {
        return;
    }
    scale_ = scale;
    // A surface 300 pixels wide moved to scale 2 gets a logical width of 150.
    width_ = std::max(1, static_cast<int>(std::lround(pixelWidth_ / scale)));
    height_ = std::max(1, static_cast<int>(std::lround(pixelHeight_ / scale)));
    cairo_surface_set_device_scale(surface_, scale, scale);
}

CRect Bitmap::ToPixels(const CRect& rect) const {
    return {Scaled(rect.left, scale_), Scaled(rect.top, scale_), Scaled(rect.right, scale_),
            Scaled(rect.bottom, scale_)};
}

bool Bitmap::Resize(int width, int height) {
    // An equal logical size leaves the bitmap untouched, whatever its scale.
    if (!IsEmpty() && width == width_ && height == height_) {
        return true;
    }
    // An empty bitmap takes the default scale, otherwise the current one is kept; a size of 0 or
    // less leaves resized empty, so this bitmap is reset and false returned.
    Bitmap resized(width, height, IsEmpty() ? DefaultScale() : scale_);
    if (resized.IsEmpty()) {
        Reset();
        return false;
    }
    if (!IsEmpty()) {
        // The old content stays at the top-left; parts outside the new size are cut off, and new
        // area keeps cairo's initial transparent zeros.
        resized.CopyFrom(*this, Bounds(), CPoint(0, 0));
    }
    *this = std::move(resized);
    return true;
}

PixelView Bitmap::View() const {
    if (IsEmpty()) {
        return {};
    }
    // Flushed so pending cairo drawing reaches the memory before it is read or written directly.
    cairo_surface_flush(surface_);
    return {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_)), pixelWidth_,
            pixelHeight_, cairo_image_surface_get_stride(surface_)};
}

void Bitmap::MarkDirty() {
    if (!IsEmpty()) {
        cairo_surface_mark_dirty(surface_);
    }
}

ARGB Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    // At other scales the device pixel under the logical pixel's centre is read: at scale 1.5, x 3
    // gives 3.5 * 1.5 = 5.25, device column 5.
    if (scale_ == 1.0) {
        return GetDevicePixel(x, y);
    }
    return GetDevicePixel(static_cast<int>((x + 0.5) * scale_),
                          static_cast<int>((y + 0.5) * scale_));
}

ARGB Bitmap::GetDevicePixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) {
        return 0;
    }
    // The surface stores premultiplied colour, so it is converted back before returning.
    return Unpremultiply(View().Row(y)[x]);
}

void Bitmap::SetPixel(int x, int y, ARGB color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    // Goes through Fill, so at scale 2 one logical pixel covers 2 by 2 device pixels.
    Fill(CRect(x, y, x + 1, y + 1), color);
}

void Bitmap::Clear(ARGB color) {
    Fill(Bounds(), color);
}

void Bitmap::Fill(const CRect& rect, ARGB color) {
    CRect area = Limit(*this, rect, nullptr);
    if (area.IsRectEmpty()) {
        return;
    }
    area = ToPixels(area);
    // After SetScale the logical size is rounded, so the scaled rectangle can pass the surface
    // edge: 3 device pixels at scale 2 give width 2, which scales back to 4, cut here to 3.
    area.IntersectRect(area, CRect(0, 0, pixelWidth_, pixelHeight_));
    const PixelView view = View();
    // Written premultiplied, the surface's own format.
    const uint32_t pixel = Premultiply(color);
    for (int y = area.top; y < area.bottom; ++y) {
        std::fill_n(view.Row(y) + area.left, area.Width(), pixel);
    }
    MarkDirty();
}

namespace {

// Copies `size` device pixels from `at` of `in` to `to` of `out`; through a copy of the rows
// when both are one bitmap, whose rectangles may overlap.
void CopyPixels(const PixelView& in, CPoint at, const PixelView& out, CPoint to, CSize size,
                bool sameBitmap) {
    const size_t rowBytes = static_cast<size_t>(size.cx) * sizeof(uint32_t);
    if (sameBitmap) {
        // The whole block is buffered first, so every overlapping source row is read before any
        // destination row is written.
        std::vector<uint32_t> rows(static_cast<size_t>(size.cx) * size.cy);
        for (int y = 0; y < size.cy; ++y) {
            std::memcpy(&rows[static_cast<size_t>(y) * size.cx], in.Row(at.y + y) + at.x, rowBytes);
        }
        for (int y = 0; y < size.cy; ++y) {
            std::memcpy(out.Row(to.y + y) + to.x, &rows[static_cast<size_t>(y) * size.cx],
                        rowBytes);
        }
        return;
    }
    for (int y = 0; y < size.cy; ++y) {
        std::memcpy(out.Row(to.y + y) + to.x, in.Row(at.y + y) + at.x, rowBytes);
    }
}

// Replaces `destRect` of `target` with `sourceRect` of a bitmap of another scale, resampled
// with a good filter.
void PaintScaled(Bitmap& target, const Bitmap& source, const CRect& sourceRect,
                 const CRect& destRect) {
    gfx::CairoPtr cr = ContextFor(target, nullptr);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    // SOURCE replaces the destination, alpha included, instead of blending over it.
    gfx::PaintBitmapRect(cr.get(), source, sourceRect, RectF(destRect), CAIRO_FILTER_GOOD, 1.0);
    target.MarkDirty();
}

}  // namespace

void Bitmap::CopyFrom(const Bitmap& source, const CRect& sourceRect, CPoint destination,
                      const CRect* clip) {
    if (IsEmpty() || source.IsEmpty()) {
        return;
    }
    // Limit the source to the source bitmap, then the destination to this one and the clip,
    // keeping the two rectangles in step.
    CRect from;
    // The source rectangle is cut to the source bitmap, and the destination moves with any cut
    // from the left or top: sourceRect (-5,0,10,10) gives from (0,0,10,10), and destination (20,0)
    // gives to at (25,0).
    if (!from.IntersectRect(sourceRect, source.Bounds())) {
        return;
    }
    CRect to(CPoint(destination.x + from.left - sourceRect.left,
                    destination.y + from.top - sourceRect.top),
             from.Size());
    const CRect limited = Limit(*this, to, clip);
    if (limited.IsRectEmpty()) {
        return;
    }
    // The cut on the destination side is applied back to the source, keeping both rectangles the
    // same size.
    from.OffsetRect(limited.left - to.left, limited.top - to.top);
    from.right = from.left + limited.Width();
    from.bottom = from.top + limited.Height();
    // Only an exactly equal scale counts as the same.
    if (source.Scale() != scale_) {
        // Pixels of another density are resampled, not copied.
        PaintScaled(*this, source, from, limited);
        return;
    }
    // In device pixels: the source's rectangle, placed at the destination's rounded corner
    // and limited to both bitmaps.
    CRect in = source.ToPixels(from);
    // Rounding can give the two pixel rectangles different sizes or push them past an edge, so the
    // smallest width and height are used.
    CRect placed = ToPixels(limited);
    const int width = std::min(
        {in.Width(), placed.Width(), source.PixelWidth() - in.left, pixelWidth_ - placed.left});
    const int height = std::min(
        {in.Height(), placed.Height(), source.PixelHeight() - in.top, pixelHeight_ - placed.top});
    // Negative pixel corners are refused rather than clipped.
    if (width <= 0 || height <= 0 || in.left < 0 || in.top < 0 || placed.left < 0 ||
        placed.top < 0) {
        return;
    }
    CopyPixels(source.View(), in.TopLeft(), View(), placed.TopLeft(), CSize(width, height),
               &source == this);
    MarkDirty();
}

namespace {

// Draws `sourceRect` of `source` into `destRect` of `target` with the given operator. A
// source that is the target itself is copied first, since cairo does not read and write one
// surface in a single operation.
void PaintInto(Bitmap& target, const Bitmap& source, const CRect& sourceRect, const CRect& destRect,
               cairo_operator_t op, cairo_filter_t filter, double opacity, const CRect* clip) {
    // Nothing is drawn when the destination, after the clip, lies wholly outside the target.
    if (target.IsEmpty() || source.IsEmpty() || Limit(target, destRect, clip).IsRectEmpty()) {
        return;
    }
    Bitmap snapshot;
    const Bitmap* from = &source;
    CRect fromRect = sourceRect;
    if (&source == &target) {
        // The snapshot holds the visible part of the source; the source rectangle is moved
        // with it, so the part outside is still left out.
        CRect visible;
        // Fails when the source rectangle misses the bitmap or the snapshot cannot be made.
        if (!visible.IntersectRect(sourceRect, source.Bounds()) ||
            !snapshot.Create(visible.Width(), visible.Height(), source.Scale())) {
            return;
        }
        snapshot.CopyFrom(source, visible, CPoint(0, 0));
        from = &snapshot;
        // On a 100x100 bitmap, sourceRect (-4,10,20,30) gives visible (0,10,20,30), a 20x20
        // snapshot, and fromRect (-4,0,20,20).
        fromRect.OffsetRect(-visible.left, -visible.top);
    }
    gfx::CairoPtr cr = ContextFor(target, clip);
    cairo_set_operator(cr.get(), op);
    gfx::PaintBitmapRect(cr.get(), *from, fromRect, RectF(destRect), filter, opacity);
    target.MarkDirty();
}

}  // namespace

void Bitmap::StretchFrom(const Bitmap& source, const CRect& sourceRect, const CRect& destRect,
                         InterpolationMode mode, const CRect* clip) {
    PaintInto(*this, source, sourceRect, destRect, CAIRO_OPERATOR_SOURCE, gfx::FilterFor(mode), 1.0,
              clip);
}

void Bitmap::BlendFrom(const Bitmap& source, const CRect& sourceRect, const CRect& destRect,
                       int constantAlpha, bool sourceAlpha, const CRect* clip) {
    // Alpha is clamped to 0..255; 0 draws nothing, and 255 gives opacity 1.
    const int alpha = std::clamp(constantAlpha, 0, 255);
    if (alpha == 0) {
        return;
    }
    // OVER when the source's own alpha is to count, otherwise SOURCE; the constant alpha goes in
    // as an opacity from 0 to 1.
    PaintInto(*this, source, sourceRect, destRect,
              sourceAlpha ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE, CAIRO_FILTER_NEAREST,
              alpha / 255.0, clip);
}

bool Bitmap::SavePng(const CString& path) const {
    if (IsEmpty()) {
        return false;
    }
    // Flushed so pending drawing is in what is written.
    cairo_surface_flush(surface_);
    // The path is converted to UTF-8 for cairo; any cairo error gives false.
    return cairo_surface_write_to_png(surface_, WideToUtf8(path).c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace LumoUI

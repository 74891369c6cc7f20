// A 32-bit ARGB bitmap: a window's presentation buffer, a back buffer, a control's cached
// image or a decoded image frame. Pixels are stored premultiplied (see PixelView); the colour
// functions take and return straight ARGB.
//
// A bitmap has a size in logical pixels and a scale: it holds round(size x scale) device
// pixels, and every operation but View() takes logical coordinates. Drawing through cairo on
// a scaled bitmap lands at device resolution (the scale is the surface's device scale), so
// lines, curves and text stay sharp. New bitmaps take the default scale, which the window
// system sets to the display's scale; decoded image files have the scale they were made for.
#pragma once

#include "lumoui/base/colors.h"
#include "lumoui/base/cstring.h"
#include "lumoui/base/geometry.h"
#include "lumoui/base/lumoui_export.h"
#include "lumoui/base/pixel_view.h"
#include "lumoui/gfx/drawing_modes.h"

struct _cairo_surface;

namespace LumoUI {

class LUMOUI_API Bitmap {
public:
    Bitmap() = default;
    // A transparent bitmap at the default scale (or `scale`); empty when a size is not
    // positive or memory runs out.
    Bitmap(int width, int height);
    Bitmap(int width, int height, double scale);
    ~Bitmap();
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // A copy of the whole bitmap, pixels and size.
    Bitmap Clone() const;

    // Replaces the pixels with a transparent width x height bitmap; false (and empty) when
    // that cannot be made.
    bool Create(int width, int height);
    bool Create(int width, int height, double scale);
    // Takes the pixels as they are and says they were drawn for `scale`: the logical size
    // becomes the pixel size divided by it (an image file made for a scale).
    void SetScale(double scale);
    // Changes the size and keeps the pixels that still fit, top-left aligned; new pixels are
    // transparent. Does nothing when the size is unchanged.
    bool Resize(int width, int height);
    void Reset();

    bool IsEmpty() const { return surface_ == nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    CRect Bounds() const { return {0, 0, width_, height_}; }
    CSize Size() const { return {width_, height_}; }
    // Device pixels per logical pixel, and the size in device pixels.
    double Scale() const { return scale_; }
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    // The device pixels a logical rectangle covers, edges rounded (neighbours tile exactly).
    CRect ToPixels(const CRect& rect) const;

    // The scale new bitmaps take when none is given (1 until the window system sets it).
    static void SetDefaultScale(double scale);
    static double DefaultScale();

    // The device pixels for direct access; call MarkDirty after writing through the view.
    PixelView View() const;
    void MarkDirty();

    // Straight ARGB of one logical pixel (the device pixel at its centre); 0 outside the
    // bitmap.
    ARGB GetPixel(int x, int y) const;
    // Straight ARGB of one device pixel; 0 outside the bitmap.
    ARGB GetDevicePixel(int x, int y) const;
    // Stores one logical pixel, all its device pixels (nothing outside the bitmap).
    void SetPixel(int x, int y, ARGB color);

    // Sets every pixel (or those of `rect`) to `color`, replacing what was there.
    void Clear(ARGB color = 0);
    void Fill(const CRect& rect, ARGB color);
    // An opaque fill with a GDI colour.
    void FillOpaque(const CRect& rect, COLORREF color) { Fill(rect, ArgbFromColorref(color)); }

    // Each of these copies pixels of `source` (which may be this bitmap) into this one and
    // does nothing where the rectangles leave either bitmap or `clip` (when given).
    // Copy: the pixels of `sourceRect` replace those at `destination`, unscaled.
    void CopyFrom(const Bitmap& source, const CRect& sourceRect, CPoint destination,
                  const CRect* clip = nullptr);
    // Stretch: `sourceRect` scaled into `destRect`, replacing its pixels.
    void StretchFrom(const Bitmap& source, const CRect& sourceRect, const CRect& destRect,
                     InterpolationMode mode = InterpolationModeNearestNeighbor,
                     const CRect* clip = nullptr);
    // Blend: `sourceRect` (scaled into `destRect` when their sizes differ) blended with the
    // constant opacity `constantAlpha` (0-255). With `sourceAlpha` the source's own alpha
    // counts as well (source over); without it every channel is mixed linearly,
    // dest = source * k + dest * (1 - k).
    void BlendFrom(const Bitmap& source, const CRect& sourceRect, const CRect& destRect,
                   int constantAlpha, bool sourceAlpha, const CRect* clip = nullptr);

    // Writes the bitmap's device pixels as a PNG file; false when it cannot be written.
    bool SavePng(const CString& path) const;

    // The cairo image surface behind the bitmap (none when empty), for the graphics layer.
    _cairo_surface* Surface() const { return surface_; }

private:
    void Adopt(_cairo_surface* surface, int width, int height, double scale);

    _cairo_surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    double scale_ = 1.0;
};

}  // namespace LumoUI

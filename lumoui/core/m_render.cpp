/*
 * Static helpers for loading images and drawing with the graphics layer; no state is kept between
 * calls. Images come from a file at the default scale, from a module resource, or from an icon
 * file parsed for its widest PNG entry. Frames go to a nine-grid. Transitions blend a source into
 * a destination one row or column at a time, with a constant alpha interpolated between two
 * percentages. The rest wrap text measurement, fills and rounded-rectangle paths.
 */
#include "lumoui/core/m_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "lumoui/core/module_resources.h"
#include "lumoui/gfx/image_variants.h"
#include "lumoui/gfx/nine_grid.h"
#include "lumoui/gfx/path.h"
#include "lumoui/gfx/pen.h"
#include "lumoui/gfx/text_bounds.h"

namespace LumoUI {

namespace {

// The percent is a transparency: 0 gives 255, 100 gives 0, and 50 gives 12750 / 100 = 127 by
// integer division.
int Opacity(int percent) {
    return 255 * (100 - percent) / 100;
}

// The constant alpha of step i of n, kept in 0-255 as an 8-bit value would.
BLENDFUNCTION StepBlend(int start, int end, int i, int n) {
    const int a = Opacity(start);
    const int b = Opacity(end);
    // Linear in i from a toward b; the callers stop at i = n - 1, so b itself is never reached.
    // Example: start 0, end 100, n 4, i 2 gives 255 - 255 * 0.5 = 127.5, truncated to 127.
    const int alpha = static_cast<int>(a + (b - a) * static_cast<double>(i) / n);
    BLENDFUNCTION blend;
    blend.SourceConstantAlpha = static_cast<uint8_t>(((alpha % 256) + 256) % 256);
    return blend;
}

// Icon files above 16 MiB are refused before anything is read, as are empty ones.
constexpr std::streamoff kMaxIconBytes = 16 * 1024 * 1024;

// Little-endian value built from the highest byte down, so bytes 0x34 0x12 give 0x1234; the caller
// keeps at + bytes inside the vector.
uint32_t ReadLe(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | b[at + static_cast<size_t>(i)];
    }
    return value;
}

// The largest PNG image in an icon directory; none when the bytes are no icon file or hold
// no PNG image.
std::unique_ptr<Image> LargestIconImage(const std::vector<uint8_t>& bytes) {
    constexpr size_t kHeader = 6;
    constexpr size_t kEntry = 16;
    // The 6-byte directory header: a reserved word of 0, a type of 1, then the entry count.
    if (bytes.size() < kHeader || ReadLe(bytes, 0, 2) != 0 || ReadLe(bytes, 2, 2) != 1) {
        return nullptr;
    }
    const size_t count = ReadLe(bytes, 4, 2);
    std::unique_ptr<Image> best;
    // A count larger than the entries the bytes hold stops at the last complete 16-byte entry.
    for (size_t i = 0; i < count && kHeader + (i + 1) * kEntry <= bytes.size(); ++i) {
        const size_t entry = kHeader + i * kEntry;
        const size_t size = ReadLe(bytes, entry + 8, 4);
        const size_t offset = ReadLe(bytes, entry + 12, 4);
        // The size sits at entry offset 8 and the data offset at 12. The checks keep offset + size
        // inside the bytes without overflow, and size >= 8 keeps the 4-byte signature compare in
        // bounds.
        if (offset > bytes.size() || size > bytes.size() - offset || size < 8 ||
            std::memcmp(bytes.data() + offset, "\x89PNG", 4) != 0) {
            continue;
        }
        std::unique_ptr<Image> image = Image::FromMemory(bytes.data() + offset, size);
        // The widest image wins; on equal widths the earlier entry stays.
        if (image != nullptr && (best == nullptr || image->GetWidth() > best->GetWidth())) {
            best = std::move(image);
        }
    }
    return best;
}

}  // namespace

std::unique_ptr<Image> MRender::LoadImageFromFile(const CString& fullPath) {
    return LoadImageForScale(fullPath, Bitmap::DefaultScale());
}

std::unique_ptr<Image> MRender::LoadImageFromIDResource(UINT id, const CString& type,
                                                        HINSTANCE module) {
    // A non-empty path found for the resource loads like an image file; otherwise the resource
    // bytes are decoded, and a missing resource gives none.
    const CString file = FindModuleResource(module, id, type);
    if (!file.empty()) {
        return LoadImageForScale(file, Bitmap::DefaultScale());
    }
    const std::optional<std::vector<uint8_t>> bytes = LoadModuleResource(module, id, type);
    if (!bytes) {
        return nullptr;
    }
    return Image::FromMemory(bytes->data(), bytes->size());
}

std::unique_ptr<Image> MRender::LoadIconFromFile(const CString& path) {
    // Opened at the end so that tellg gives the size; a file that fails to open counts as -1.
    std::ifstream file(WideToUtf8(path), std::ios::binary | std::ios::ate);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
    if (size <= 0 || size > kMaxIconBytes) {
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return nullptr;
    }
    if (std::unique_ptr<Image> icon = LargestIconImage(bytes)) {
        return icon;
    }
    // Not an icon directory, or one without PNG entries: the whole file is tried as a single
    // image.
    return Image::FromMemory(bytes.data(), bytes.size());
}

Bitmap MRender::CreateARGB32Bitmap(int width, int height) {
    return Bitmap(width, height);
}

void MRender::DrawImageFrame(Graphics& graphics, const Image* image, CRect dst, int srcX, int srcY,
                             int srcW, int srcH, int corner) {
    DrawImageFrameMID(graphics, image, dst, srcX, srcY, srcW, srcH, corner, corner, corner, corner);
}

void MRender::DrawImageFrameMID(Graphics& graphics, const Image* image, CRect dst, int srcX,
                                int srcY, int srcW, int srcH, int left, int top, int right,
                                int bottom) {
    DrawNineGrid(graphics, image, dst, CRect(srcX, srcY, srcX + srcW, srcY + srcH),
                 NineGridMargins{left, top, right, bottom});
}

void MRender::DrawVerticalTransition(HDC& dst, HDC& src, CRect dstRect, CRect srcRect,
                                     int startPercent, int endPercent) {
    // One AlphaBlend per destination row, each with its own alpha; a zero height draws nothing.
    // Source row i is read from srcRect.top + i.
    const int n = dstRect.Height();
    for (int i = 0; i < n; ++i) {
        dst.AlphaBlend(dstRect.left, dstRect.top + i, dstRect.Width(), 1, src, srcRect.left,
                       srcRect.top + i, srcRect.Width(), 1,
                       StepBlend(startPercent, endPercent, i, n));
    }
}

void MRender::DrawHorizontalTransition(HDC& dst, HDC& src, CRect dstRect, CRect srcRect,
                                       int startPercent, int endPercent) {
    // The same per column: column i of srcRect onto column i of dstRect.
    const int n = dstRect.Width();
    for (int i = 0; i < n; ++i) {
        dst.AlphaBlend(dstRect.left + i, dstRect.top, 1, dstRect.Height(), src, srcRect.left + i,
                       srcRect.top, 1, srcRect.Height(), StepBlend(startPercent, endPercent, i, n));
    }
}

CSize MRender::GetTextBounds(const Font& font, const StringFormat& format, const CString& text) {
    return MeasureTextBounds(font, format, text);
}

void MRender::FillSolidRect(HDC& dc, int x, int y, int width, int height, COLORREF color) {
    dc.FillSolidRect(x, y, width, height, color);
}

void MRender::DrawColor(HDC& dc, const RECT& rect, ARGB color) {
    // A fully transparent colour draws nothing.
    if (AlphaOf(color) == 0) {
        return;
    }
    Graphics(dc).FillRectangle(Color(color), rect);
}

void MRender::DrawRoundRectange(Graphics& graphics, int x, int y, int width, int height, int radius,
                                Color pen, float penWidth, bool fill, Color fillColor) {
    float rx = 0;
    float ry = 0;
    if (radius >= 1) {
        // The corner sizes are the width and height over twice the radius, so a larger radius
        // gives smaller corners. Example: 100 x 40 with radius 5 gives 10 and 4, which are kept.
        // 200 x 20 with radius 2 gives 50 and 5, more than 10 apart, so both become 5.
        rx = static_cast<float>(width) / (2.0f * static_cast<float>(radius));
        ry = static_cast<float>(height) / (2.0f * static_cast<float>(radius));
        if (std::fabs(rx - ry) > 10) {
            rx = ry = std::min(rx, ry);
        }
    }
    Path path;
    const RectF box(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                    static_cast<float>(height));
    // A radius below 1 leaves both at 0, so a plain rectangle is drawn.
    if (rx > 0 && ry > 0) {
        path.AddRoundedRectangle(box, rx, ry);
    } else {
        path.AddRectangle(box);
    }
    // Filled first, so that the outline is drawn over the fill.
    if (fill) {
        graphics.FillPath(fillColor, path);
    }
    graphics.DrawPath(Pen(pen, penWidth), path);
}

}  // namespace LumoUI

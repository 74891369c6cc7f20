/*
 * Keeps a layered popup sized to its owner plus spread and fade, placed just below the owner in
 * the stacking order. Each setter checks its range, stores the value and calls Follow, which
 * hides, places or repaints the window. The picture is rebuilt only when a setting marked it dirty
 * or its size changed, then pushed with UpdateLayeredWindow. Paint draws either a skin image as a
 * nine-grid frame or a computed fade of the chosen colour.
 */
#include "lumoui/core/m_shadow.h"

#include <algorithm>
#include <cmath>

#include "lumoui/core/m_render.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

// Layered for per-pixel alpha, transparent so that clicks pass through, a tool window for no
// taskbar button, and no activation when shown.
constexpr DWORD kShadowExStyle =
    WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

MShadow::MShadow() = default;

MShadow::~MShadow() {
    if (GetSafeHwnd() != nullptr && ::IsWindow(GetSafeHwnd())) {
        DestroyWindow();
    }
}

const wchar_t* MShadow::GetWindowClassName() const {
    return L"LumoShadow";
}

bool MShadow::Create(HWND owner) {
    owner_ = owner;
    // Not owned: an owned window would stay above its owner.
    return MWindow::Create(nullptr, L"Shadow Window", WS_POPUP, kShadowExStyle, CRect()) != nullptr;
}

int MShadow::SetSize(int size) {
    if (!InRange(size, -kLimit, kLimit)) {
        return 0;
    }
    size_ = size;
    dirty_ = true;
    // Passing shown_ as the owner's visibility redraws a shown shadow without asking about the
    // owner again.
    Follow(shown_);
    return 1;
}

int MShadow::SetSharpness(int sharpness) {
    if (!InRange(sharpness, 0, kLimit)) {
        return 0;
    }
    sharpness_ = sharpness;
    dirty_ = true;
    Follow(shown_);
    return 1;
}

int MShadow::SetDarkness(int darkness) {
    if (!InRange(darkness, 0, 255)) {
        return 0;
    }
    darkness_ = darkness;
    dirty_ = true;
    Follow(shown_);
    return 1;
}

int MShadow::SetPosition(int x, int y) {
    if (!InRange(x, -kLimit, kLimit) || !InRange(y, -kLimit, kLimit)) {
        return 0;
    }
    x_ = x;
    y_ = y;
    // No dirty mark: an offset moves the window but keeps its size, so Follow only places it.
    Follow(shown_);
    return 1;
}

int MShadow::SetColor(COLORREF color) {
    // Only the RGB bytes are kept.
    color_ = color & 0xFFFFFF;
    dirty_ = true;
    Follow(shown_);
    return 1;
}

int MShadow::SetImage(const CString& relativePath, int corner) {
    image_ = MRender::LoadImageFromFile(GetSkinFolder() + relativePath);
    corner_ = corner;
    dirty_ = true;
    Follow(shown_);
    // A failed load still replaces the previous image with none, so the computed shadow is drawn
    // instead.
    return image_ != nullptr ? 1 : 0;
}

void MShadow::Show(bool show) {
    shown_ = show;
    // Shown only while the owner exists and is visible.
    Follow(show && owner_ != nullptr && ::IsWindowVisible(owner_));
}

CRect MShadow::ShadowRect(const CRect& ownerRect) const {
    CRect rect = ownerRect;
    // Grown by spread plus fade on each side, then offset. Example: an owner of 100 x 50 with size
    // 0, sharpness 5 and offset (0, 4) gives 110 x 60, moved 4 down.
    rect.InflateRect(size_ + sharpness_, size_ + sharpness_);
    rect.OffsetRect(x_, y_);
    return rect;
}

void MShadow::Follow(bool ownerVisible) {
    const HWND hwnd = GetSafeHwnd();
    if (hwnd == nullptr) {
        return;
    }
    RECT ownerRect{};
    if (!shown_ || !ownerVisible || !::GetWindowRect(owner_, &ownerRect)) {
        ::ShowWindow(hwnd, SW_HIDE);
        return;
    }
    const CRect place = ShadowRect(ownerRect);
    // A negative size can shrink the rectangle to nothing. Size -35 with sharpness 0 on an owner
    // 60 wide leaves no width, so the shadow is hidden.
    if (place.IsRectEmpty()) {
        ::ShowWindow(hwnd, SW_HIDE);
        return;
    }
    // Just below the owner.
    ::SetWindowPos(hwnd, owner_, place.left, place.top, place.Width(), place.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // A plain move reuses the picture.
    if (dirty_ || picture_.Size() != place.Size()) {
        Paint(place.Size());
    }
}

void MShadow::Paint(const CSize& size) {
    picture_.Create(size.cx, size.cy);
    picture_.Clear(0);
    if (image_ != nullptr) {
        Graphics graphics(picture_);
        MRender::DrawImageFrame(graphics, image_.get(), CRect(CPoint(), size), 0, 0,
                                image_->GetWidth(), image_->GetHeight(), corner_);
    } else {
        // Full darkness over the owner's area grown by the size, fading to nothing over the
        // sharpness around it.
        const int fade = sharpness_;
        const int width = size.cx;
        const int height = size.cy;
        const uint32_t rgb = ArgbFromColorref(color_) & 0xFFFFFF;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The distance outside the inner core on each axis, 0 inside it. Example: width
                // 110 with fade 5 gives 5 at x 0, 0 from x 5 through 104, and 5 at x 109.
                const int dx = std::max({0, fade - x, x - (width - 1 - fade)});
                const int dy = std::max({0, fade - y, y - (height - 1 - fade)});
                double strength = 1.0;
                if (fade > 0) {
                    const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy)) / fade;
                    // Example: dx 3, dy 0 gives d 0.6 and strength 0.4, squared to 0.16, so
                    // darkness 150 gives alpha 24. Where d reaches 1, as at the outer corners, the
                    // alpha is 0.
                    strength = std::clamp(1.0 - d, 0.0, 1.0);
                    strength *= strength;  // a softer edge
                }
                const int alpha = static_cast<int>(darkness_ * strength + 0.5);
                picture_.SetPixel(x, y, (static_cast<uint32_t>(alpha) << 24) | rgb);
            }
        }
    }
    dirty_ = false;
    ::UpdateLayeredWindow(GetSafeHwnd(), picture_.View());
}

}  // namespace LumoUI

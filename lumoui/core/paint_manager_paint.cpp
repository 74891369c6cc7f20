// PaintManager: the paint pass (background, areas, controls, caret, message overlay, output
// for opaque and per-pixel-alpha windows), the pause between passes, and the painting
// settings.
#include <algorithm>
#include <cmath>

#include "lumoui/core/control_list.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/manager.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

constexpr int kBackgroundAlpha = 0xFE;

// Drawing that left a pixel's alpha at 0 while giving it a colour meant it opaque: such pixels
// become opaque. Black pixels with alpha 0 stay transparent.
void MakeColouredPixelsOpaque(Bitmap& bitmap, CRect rect) {
    // The rectangle is clipped to the bitmap in logical units, converted to pixels, then clipped
    // again to the pixel size so the loops below never index past a row's end or below the last
    // row.
    rect.IntersectRect(rect, bitmap.Bounds());
    rect = bitmap.ToPixels(rect);
    rect.IntersectRect(rect, CRect(0, 0, bitmap.PixelWidth(), bitmap.PixelHeight()));
    const PixelView view = bitmap.View();
    for (int y = rect.top; y < rect.bottom; ++y) {
        uint32_t* row = view.Row(y);
        for (int x = rect.left; x < rect.right; ++x) {
            // Only alpha 0 with a non-zero colour changes, for example 0x00102030 becomes
            // 0xFF102030, while 0x00000000 stays transparent.
            if ((row[x] & 0xFF000000) == 0 && (row[x] & 0x00FFFFFF) != 0) {
                row[x] |= 0xFF000000;
            }
        }
    }
    bitmap.MarkDirty();
}

// Pixels outside a rectangle with rounded corners of `radius` (logical pixels) become
// transparent.
void ClearOutsideCorners(Bitmap& bitmap, int radius) {
    const int width = bitmap.PixelWidth();
    const int height = bitmap.PixelHeight();
    // The radius is logical and is converted to device pixels, for example radius 8 at scale 1.5
    // gives lround(12.0) = 12.
    if (bitmap.Scale() != 1.0) {
        radius = static_cast<int>(std::lround(radius * bitmap.Scale()));
    }
    // The radius is capped at half the width and height so opposite corners never overlap, so a
    // 20x16 bitmap allows at most 8.
    radius = std::min({radius, width / 2, height / 2});
    if (radius <= 0) {
        return;
    }
    const PixelView view = bitmap.View();
    const float r = static_cast<float>(radius);
    // Only the top-left radius-by-radius square is tested, and each cleared pixel is mirrored to
    // the other three corners.
    for (int dy = 0; dy < radius; ++dy) {
        for (int dx = 0; dx < radius; ++dx) {
            // Distance of the pixel's centre from the centre of the corner's circle.
            const float ox = r - (static_cast<float>(dx) + 0.5f);
            const float oy = r - (static_cast<float>(dy) + 0.5f);
            // With radius 4, pixel (0,0) has ox = oy = 3.5 and 24.5 > 16, so it is cleared, while
            // pixel (1,1) has 2.5 and 2.5, giving 12.5 <= 16, so it is kept.
            if (ox * ox + oy * oy <= r * r) {
                continue;
            }
            view.Row(dy)[dx] = 0;
            view.Row(dy)[width - 1 - dx] = 0;
            view.Row(height - 1 - dy)[dx] = 0;
            view.Row(height - 1 - dy)[width - 1 - dx] = 0;
        }
    }
    bitmap.MarkDirty();
}

}  // namespace

// --- the paint pass ---

LRESULT PaintManager::OnPaint() {
    RunPendingUpdates();
    // A minimized window gets its whole region validated so the paint message is not sent again,
    // and nothing is drawn.
    if (::IsIconic(hwnd_)) {
        ::ValidateRect(hwnd_, nullptr);
        return 1;
    }
    RECT update;
    // With no update region there is nothing to paint, so BeginPaint is never reached.
    if (!::GetUpdateRect(hwnd_, &update, FALSE)) {
        return 0;
    }
    // During a pause DeferPaint has already taken and validated the region, so the pass ends
    // without BeginPaint or setting lastPaintEnd_.
    if (DeferPaint()) {
        return 0;
    }
    PAINTSTRUCT paint;
    if (!::BeginPaint(hwnd_, &paint)) {
        return 0;
    }
    RECT clientRect;
    ::GetClientRect(hwnd_, &clientRect);
    const CRect client = clientRect;
    // One buffer per window, drawn anew on every pass where the pass reads or shows it, with
    // the same pixels a fresh buffer would get there.
    if (backBuffer_.Size() != client.Size() || backBuffer_.Scale() != Bitmap::DefaultScale()) {
        // The buffer is rebuilt when the client size or the default scale changes and is otherwise
        // reused across passes.
        backBuffer_.Create(client.Width(), client.Height());
    }
    // An empty buffer, such as one for a zero-sized client, skips all drawing, but EndPaint still
    // runs.
    if (!backBuffer_.IsEmpty()) {
        HDC dc(backBuffer_);
        const int saved = dc.SaveDC();
        // A layered window redraws the whole client because the whole bitmap is handed over. An
        // opaque one clips to the paint rectangle, but its background spans every control meeting
        // that rectangle, so what those controls draw past it lands on fresh background.
        const CRect clip = layered_ ? client : CRect(paint.rcPaint);
        DrawBackground(dc, client, layered_ ? client : PaintBounds(clip));
        DrawControls(dc, clip);
        caret_.Draw(dc);
        if (layered_) {
            // This runs before the overlay is drawn, so the overlay's own alpha is left as it drew
            // it.
            MakeColouredPixelsOpaque(backBuffer_, client);
        }
        if (overlay_.IsShown()) {
            overlay_.Draw(dc, fonts_.Find(overlay_.GetFaceName()));
        }
        dc.RestoreDC(saved);
        // The corners are cleared after RestoreDC and after everything else, so nothing drawn
        // later puts pixels back in them.
        if (layered_ && cornerRadius_ > 0) {
            ClearOutsideCorners(backBuffer_, cornerRadius_);
        }
        if (layered_) {
            const DWORD exStyle = static_cast<DWORD>(::GetWindowLongW(hwnd_, GWL_EXSTYLE));
            // The layered style is added on the first layered pass that finds it missing, before
            // UpdateLayeredWindow is called.
            if ((exStyle & WS_EX_LAYERED) == 0) {
                ::SetWindowLongW(hwnd_, GWL_EXSTYLE, static_cast<LONG>(exStyle | WS_EX_LAYERED));
            }
            ::UpdateLayeredWindow(hwnd_, backBuffer_.View());
        } else {
            ::PresentWindow(hwnd_, backBuffer_.View(), paint.rcPaint);
        }
    }
    ::EndPaint(hwnd_, &paint);
    // Only passes that reached BeginPaint start the next pause.
    lastPaintEnd_ = ::GetTickCount64();
    return 0;
}

bool PaintManager::DeferPaint() {
    // A zero pause, or no pass finished yet, paints at once.
    if (repaintPauseMs_ == 0 || lastPaintEnd_ == 0) {
        return false;
    }
    const uint64_t now = ::GetTickCount64();
    const uint64_t resume = lastPaintEnd_ + repaintPauseMs_;
    // With lastPaintEnd_ 1000, a 30 ms pause and now 1010, resume is 1040, so the paint is
    // deferred and a 30 ms timer is set. While the hold lasts, even later requests wait, so the
    // held region is painted in one pass.
    if (now >= resume && !repaintHeld_) {
        return false;
    }
    // The region is taken over, so the window does not ask again before the timer ends
    // the pause.
    RECT update;
    ::GetUpdateRect(hwnd_, &update, FALSE);
    // Every deferred region accumulates here until the timer fires.
    heldRect_.UnionRect(heldRect_, update);
    ::ValidateRect(hwnd_, nullptr);
    if (!repaintHeld_) {
        // The timer is set once per hold, for the time left or for 1 ms if resume has already
        // passed.
        repaintHeld_ = true;
        ::SetTimer(hwnd_, kRepaintTimer, static_cast<UINT>(resume > now ? resume - now : 1),
                   nullptr);
    }
    return true;
}

// The timer is one-shot. Once repaintHeld_ is cleared and the pause has run out, the invalidation
// below reaches a real pass.
void PaintManager::OnRepaintTimer() {
    ::KillTimer(hwnd_, kRepaintTimer);
    repaintHeld_ = false;
    const CRect held = heldRect_;
    heldRect_.SetRectEmpty();
    if (!held.IsRectEmpty()) {
        ::InvalidateRect(hwnd_, &held, FALSE);
    }
}

// The walk is iterative with a stack. Children are pushed unchecked and tested when popped, and
// area controls are pushed only if they overlap their owner's rectangle.
CRect PaintManager::PaintBounds(CRect clip) const {
    CRect bounds = clip;
    // The same walk as drawing: visible controls that meet the clip, their area children
    // that meet them, and their visible children.
    std::vector<const MControl*> pending;
    {
        // The layer lock is held only while copying the top-level pointers, and each child list is
        // read under its own ListLock.
        std::lock_guard layers(layersLock_);
        for (const auto* list : {&areas_, &controls_}) {
            for (const auto& c : *list) {
                pending.push_back(c.get());
            }
        }
    }
    while (!pending.empty()) {
        const MControl* c = pending.back();
        pending.pop_back();
        if (!c->IsVisible() || !RectsOverlap(c->GetRect(), clip)) {
            continue;
        }
        bounds.UnionRect(bounds, c->GetRect());
        {
            MControl::ListLock lock = c->LockAreaControls();
            for (const auto& area : c->GetAreaControls()) {
                if (RectsOverlap(area->GetRect(), c->GetRect())) {
                    pending.push_back(area.get());
                }
            }
        }
        MControl::ListLock lock = c->LockControls();
        for (const auto& child : c->GetControls()) {
            pending.push_back(child.get());
        }
    }
    return bounds;
}

void PaintManager::DrawBackground(HDC& dc, CRect client, CRect bounds) {
    Bitmap* target = dc.GetBitmap();
    bounds.IntersectRect(bounds, client);
    if (backImage_ == nullptr) {
        // With no image, the frame colour fills the bounds and the back colour fills the client
        // shrunk by 1, for example (1,1,99,49) in a 100x50 client, leaving a one-pixel frame.
        target->Fill(bounds, ArgbFromColorref(frameColor_, kBackgroundAlpha));
        CRect inner = client;
        inner.DeflateRect(1, 1);
        inner.IntersectRect(inner, bounds);
        target->Fill(inner, ArgbFromColorref(backColor_, kBackgroundAlpha));
        return;
    }
    Graphics graphics(dc);
    graphics.SetClip(bounds);
    if (backMode_ == BackModeFrame) {
        // Bounds are cleared to transparent first because the framed image is drawn over them.
        target->Fill(bounds, 0);
        MRender::DrawImageFrame(graphics, backImage_.get(), client, 0, 0, backImage_->GetWidth(),
                                backImage_->GetHeight(), backCorner_);
        return;
    }
    // The image replaces the pixels it covers (as drawn over transparent black), the rest is
    // cleared: one copy instead of a clear and a blend.
    const CRect image(0, 0, backImage_->GetWidth(), backImage_->GetHeight());
    CRect covered;
    // With a 200x100 image and bounds (150,0,250,50), covered is (150,0,200,50), which differs
    // from the bounds, so they are cleared. Bounds lying fully inside the image skip the fill
    // because the source copy overwrites them.
    if (!covered.IntersectRect(image, bounds) || covered != bounds) {
        target->Fill(bounds, 0);
    }
    graphics.SetCompositingMode(CompositingModeSourceCopy);
    const Bitmap& frame = backImage_->GetActiveBitmap();
    if (frame.Scale() == target->Scale()) {
        graphics.DrawImage(frame, 0, 0);
        return;
    }
    // The resampled copy is rebuilt only when the frame or the scale changes. LoadBKImage resets
    // backAtScaleOf_ so a new image reusing an old address is not mistaken for the cached one.
    if (backAtScaleOf_ != &frame || backAtScale_.Scale() != target->Scale()) {
        backAtScale_.Create(frame.Width(), frame.Height(), target->Scale());
        Graphics resample(backAtScale_);
        resample.SetCompositingMode(CompositingModeSourceCopy);
        resample.SetInterpolationMode(InterpolationModeHighQuality);
        resample.DrawImage(frame, 0, 0);
        backAtScaleOf_ = &frame;
    }
    graphics.DrawImage(backAtScale_, 0, 0);
}

void PaintManager::DrawControls(HDC& dc, CRect clip) {
    std::lock_guard guard(layersLock_);
    // Areas are drawn first, so top-level controls paint over them.
    for (const auto& area : areas_) {
        area->Draw(dc, clip);
    }
    for (const auto& control : controls_) {
        control->Draw(dc, clip);
    }
}

// --- painting settings ---

int PaintManager::LoadBKImage(const CString& relativePath) {
    backImage_ = MRender::LoadImageFromFile(GetSkinFolder() + relativePath);
    backAtScaleOf_ = nullptr;
    Invalidate();
    // A failed load still replaces the previous image with null, which falls back to the plain
    // colours.
    return backImage_ != nullptr ? 1 : 0;
}

int PaintManager::LoadBKImage(UINT resourceId, const CString& resourceType) {
    backImage_ = MRender::LoadImageFromIDResource(resourceId, resourceType, Manager::GetInstance());
    backAtScaleOf_ = nullptr;
    Invalidate();
    return backImage_ != nullptr ? 1 : 0;
}

void PaintManager::SetBackMode(enumBackMode mode, int corner) {
    // Unchanged settings skip the repaint.
    if (mode == backMode_ && corner == backCorner_) {
        return;
    }
    backMode_ = mode;
    backCorner_ = corner;
    Invalidate();
}

void PaintManager::SetScrollResID(UINT vertical, UINT horizontal) {
    // The IDs are only stored here, and nothing is repainted.
    scrollVertical_ = vertical;
    scrollHorizontal_ = horizontal;
}

// --- overlay and caret ---

void PaintManager::SetMessage(const CString& text, CRect rect, MsgLevel level) {
    overlay_.SetMessage(text, rect, level);
}

void PaintManager::SetProgress(int percent, const CString& text, CRect rect) {
    // Without a window the overlay receives an empty client rectangle.
    RECT client{};
    if (hwnd_ != nullptr) {
        ::GetClientRect(hwnd_, &client);
    }
    overlay_.SetProgress(percent, text, rect, client);
}

void PaintManager::CreateCaret(int width, int height) {
    caret_.Create(width, height);
}

void PaintManager::SetCaretPos(MControl* owner, int x, int y) {
    caret_.SetPos(owner, x, y);
}

void PaintManager::ShowCaret(int show) {
    caret_.Show(show);
}

}  // namespace LumoUI

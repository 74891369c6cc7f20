/*
 * Shows a loading window that plays an animation centred over the background. The animation is
 * either a multi-frame image or a horizontal strip of equal frames. Load the animation before
 * CreateLoading, which sizes, centres and paints the window. Showing it starts a frame timer when
 * there is more than one frame. Each tick advances frame_ and repaints the whole picture through
 * Present.
 */
#include "lumoui/controls/loading_wnd.h"

#include <algorithm>

#include "lumoui/core/m_render.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

constexpr int kMargin = 20;

}  // namespace

LoadingWnd::LoadingWnd() {
    // The background is drawn unscaled at the top-left instead of the base's frame mode.
    backMode_ = BackModeNormal;
}

int LoadingWnd::LoadGifImage(const CString& path) {
    animation_ = MRender::LoadImageFromFile(GetSkinFolder() + path);
    strip_ = false;
    // frames_ is 0 after a failed load, so SelectFrame does nothing.
    frames_ = animation_ != nullptr ? animation_->GetFrameCount() : 0;
    frame_ = 0;
    return animation_ != nullptr ? 1 : 0;
}

int LoadingWnd::LoadAnimateImage(const CString& path, int frames) {
    animation_ = MRender::LoadImageFromFile(GetSkinFolder() + path);
    strip_ = true;
    // At least one frame, so FrameSize never divides by zero: a 480-pixel strip with 8 frames
    // gives 60-pixel frames.
    frames_ = animation_ != nullptr ? std::max(1, frames) : 0;
    frame_ = 0;
    return animation_ != nullptr ? 1 : 0;
}

CSize LoadingWnd::FrameSize() const {
    if (animation_ == nullptr) {
        return CSize();
    }
    return strip_ ? CSize(animation_->GetWidth() / frames_, animation_->GetHeight())
                  : CSize(animation_->GetWidth(), animation_->GetHeight());
}

bool LoadingWnd::CreateLoading(HWND owner, CSize size) {
    if (size.cx <= 0 || size.cy <= 0) {
        // Room for the background and for the whole animation.
        const CSize frame = FrameSize();
        // A 64x64 frame gives a 104x104 window. With a background the margins are dropped: a
        // 200x80 background gives 200x80.
        size = CSize(frame.cx + 2 * kMargin, frame.cy + 2 * kMargin);
        if (background_ != nullptr) {
            size = CSize(std::max(background_->GetWidth(), frame.cx),
                         std::max(background_->GetHeight(), frame.cy));
        }
    }
    if (!CreateTip(owner, L"Loading Window")) {
        return false;
    }
    // The window is sized before it is centred so that centring uses the final size, and Paint
    // needs a non-empty client area.
    Place(CRect(CPoint(), size));
    CenterWindow();
    Paint();
    return true;
}

int LoadingWnd::ShowWindow(int cmdShow) {
    if (cmdShow == SW_HIDE) {
        KillTimer(kFrameTimer);
    } else if (frames_ > 1) {
        SetTimer(kFrameTimer, kFrameMs);
    }
    return LayeredTipWindow::ShowWindow(cmdShow);
}

LRESULT LoadingWnd::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_TIMER && wparam == kFrameTimer) {
        SelectFrame(frame_ + 1);
        return 0;
    }
    return LayeredTipWindow::OnWindowMessage(msg, wparam, lparam);
}

void LoadingWnd::SelectFrame(int frame) {
    if (frames_ <= 0) {
        return;
    }
    // Wraps both ways: with 8 frames, 8 becomes 0 and -1 becomes 7.
    frame_ = ((frame % frames_) + frames_) % frames_;
    Paint();
}

void LoadingWnd::Paint() {
    RECT client{};
    GetClientRect(&client);
    const CRect all(client);
    if (all.IsRectEmpty()) {
        return;
    }
    Bitmap picture(all.Width(), all.Height());
    Graphics graphics(picture);
    DrawBackground(graphics, all);
    if (animation_ != nullptr) {
        const CSize size = FrameSize();
        // A 64x64 frame in a 200x80 window is drawn at (68, 8).
        const CRect place(CPoint((all.Width() - size.cx) / 2, (all.Height() - size.cy) / 2), size);
        if (strip_) {
            // Frame 3 of 60-pixel frames is read from x = 180.
            graphics.DrawImage(animation_.get(), place, CRect(CPoint(frame_ * size.cx, 0), size));
        } else {
            graphics.DrawImage(animation_->GetFrame(frame_), place);
        }
    }
    Present(std::move(picture));
}

}  // namespace LumoUI

/*
 * Implements the base of the toolkit's small message windows: a layered window whose whole content
 * is one picture pushed with UpdateLayeredWindow. Subclasses load a background with LoadBKImage,
 * draw it into their own bitmap with DrawBackground, and hand that bitmap to Present, which keeps
 * it so that WM_PAINT can push it again. ShowWindow records each show command, and WM_KILLFOCUS
 * reads it to decide whether to hide. Timer kHideTimer hides the window once.
 */
#include "lumoui/controls/layered_tip_window.h"

#include "lumoui/core/m_render.h"
#include "lumoui/core/manager.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

LayeredTipWindow::LayeredTipWindow() = default;

LayeredTipWindow::~LayeredTipWindow() {
    // While this object is still whole: its procedure may run while the window goes.
    if (GetSafeHwnd() != nullptr && ::IsWindow(GetSafeHwnd())) {
        DestroyWindow();
    }
}

const wchar_t* LayeredTipWindow::GetWindowClassName() const {
    return L"LumoTip";
}

UINT LayeredTipWindow::GetClassStyle() const {
    return MWindow::GetClassStyle() | CS_DROPSHADOW;
}

bool LayeredTipWindow::CreateTip(HWND owner, const wchar_t* title) {
    return Create(owner, title, kTipStyle, kTipExStyle, CRect()) != nullptr;
}

int LayeredTipWindow::ShowWindow(int cmdShow) {
    // Recorded even before the window exists, so GetShowState reports what was asked for.
    showState_ = cmdShow;
    if (GetSafeHwnd() == nullptr) {
        return 0;
    }
    if (cmdShow == SW_HIDE) {
        // Hiding drops any pending hide timer.
        KillTimer(kHideTimer);
        return ::ShowWindow(GetSafeHwnd(), SW_HIDE);
    }
    // Every command other than SW_HIDE becomes SW_SHOWNOACTIVATE, so the owner keeps activation.
    return ::ShowWindow(GetSafeHwnd(), SW_SHOWNOACTIVATE);
}

LRESULT LayeredTipWindow::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            ::BeginPaint(GetSafeHwnd(), &paint);
            // Before the first Present there is no picture, and BeginPaint/EndPaint only validate
            // the window.
            if (!picture_.IsEmpty()) {
                ::UpdateLayeredWindow(GetSafeHwnd(), picture_.View());
            }
            ::EndPaint(GetSafeHwnd(), &paint);
            return 0;
        }
        case WM_TIMER:
            if (wparam == kHideTimer) {
                // Killing the timer first makes it fire only once.
                KillTimer(kHideTimer);
                if (IsWindowVisible()) {
                    ShowWindow(SW_HIDE);
                }
                return 0;
            }
            break;
        case WM_KILLFOCUS:
            // Only an exact SW_SHOW keeps the window up: after ShowWindow(SW_SHOWNOACTIVATE) it
            // hides here.
            if (showState_ != SW_SHOW) {
                ShowWindow(SW_HIDE);
            }
            KillTimer(kHideTimer);
            return 0;
        default:
            break;
    }
    return MWindow::OnWindowMessage(msg, wparam, lparam);
}

int LayeredTipWindow::LoadBKImage(const CString& relativePath) {
    // The path is joined to the skin folder as it stands. A failed load also discards the earlier
    // background.
    background_ = MRender::LoadImageFromFile(GetSkinFolder() + relativePath);
    return background_ != nullptr ? 1 : 0;
}

int LayeredTipWindow::LoadBKImage(UINT resourceId, const CString& resourceType) {
    background_ =
        MRender::LoadImageFromIDResource(resourceId, resourceType, Manager::GetInstance());
    return background_ != nullptr ? 1 : 0;
}

void LayeredTipWindow::SetBackMode(enumBackMode mode, int corner) {
    backMode_ = mode;
    corner_ = corner;
}

void LayeredTipWindow::DrawBackground(Graphics& graphics, const CRect& rect) const {
    if (background_ == nullptr) {
        return;
    }
    // Frame mode stretches the image as a nine-grid over all of `rect`. Otherwise the image is
    // drawn unscaled at the top-left and may leave part of `rect` bare.
    if (backMode_ == BackModeFrame) {
        MRender::DrawImageFrame(graphics, background_.get(), rect, 0, 0, background_->GetWidth(),
                                background_->GetHeight(), corner_);
    } else {
        graphics.DrawImage(background_.get(), rect.left, rect.top);
    }
}

std::optional<FontFamily> LayeredTipWindow::Face() {
    const CString face = Manager::GetFontName();
    // The registry is searched first, so the font file is added at most once per face name.
    std::optional<FontFamily> family = fonts_.Find(face);
    if (!family) {
        family = fonts_.AddFile(face, GetFontFolder() + face + L".otf");
    }
    return family;
}

void LayeredTipWindow::Present(Bitmap picture) {
    // The picture is kept for later WM_PAINT messages. paints_ also counts presents made before
    // the window exists.
    picture_ = std::move(picture);
    ++paints_;
    if (GetSafeHwnd() != nullptr) {
        ::UpdateLayeredWindow(GetSafeHwnd(), picture_.View());
    }
}

void LayeredTipWindow::Place(const CRect& rect) {
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace LumoUI

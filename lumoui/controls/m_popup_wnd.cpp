/*
 * Turns a dialog into a pop-up: a tool window with a drop shadow that closes itself on Escape, on
 * losing activation and on close requests, each by posting WM_CLOSE. ShowModal pumps the thread's
 * messages until the window is gone and takes its result from the wParam of the WM_CLOSE posted to
 * it. Notifications can go up to an owner object, which is tried as a dialog first and then as a
 * control.
 */
#include "lumoui/controls/m_popup_wnd.h"

#include "lumoui/controls/popup_placement.h"
#include "lumoui/core/m_control.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

MPopupWnd::MPopupWnd() : MPopupWnd(nullptr) {}

MPopupWnd::MPopupWnd(MObject* owner) : owner_(owner) {
    colorKey_ = RGB(241, 241, 241);
}

const wchar_t* MPopupWnd::GetWindowClassName() const {
    return L"LumoPopup";
}

UINT MPopupWnd::GetClassStyle() const {
    return MDialog::GetClassStyle() | CS_DROPSHADOW;
}

LRESULT MPopupWnd::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    if ((msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && wparam == VK_ESCAPE) {
        CloseWindow();
        return 0;
    }
    return MDialog::OnWindowMessage(msg, wparam, lparam);
}

int MPopupWnd::OnInitDialog() {
    EnableWndDrag(0);
    return MDialog::OnInitDialog();
}

LRESULT MPopupWnd::OnCreate(CREATESTRUCTW* create) {
    MDialog::OnCreate(create);
    ModifyExStyle(0, WS_EX_TOOLWINDOW);
    return 0;
}

LRESULT MPopupWnd::OnNcActivate(BOOL active) {
    if (!active) {
        // Posted, so the pop-up closes after the activation change has been handled, not during
        // it.
        PostMessageW(WM_CLOSE, 0, 0);
    }
    return 0;
}

LRESULT MPopupWnd::OnUserCloseWindow(UINT code, LPARAM lparam) {
    // The code becomes WM_CLOSE's wParam, which ShowModal returns.
    PostMessageW(WM_CLOSE, code, lparam);
    return 1;
}

void MPopupWnd::CloseWindow() {
    PostMessageW(WM_CLOSE, 0, 0);
}

LRESULT MPopupWnd::SendMessageToParent(UINT code, UINT wparam, LPARAM lparam) {
    if (auto* dialog = dynamic_cast<MDialog*>(owner_)) {
        // Passed on with control id 0.
        return dialog->OnMessage(0, code, wparam, lparam);
    }
    if (auto* control = dynamic_cast<MControl*>(owner_)) {
        return control->OnMessage(0, code, wparam, lparam);
    }
    return 0;
}

void MPopupWnd::SetupRegion(int radius) {
    SetLayeredWindow(1);
    GetPaintManager().SetCornerRadius(radius);
    GetPaintManager().Invalidate();
}

void MPopupWnd::PlaceNear(const CRect& preferred, const CRect& alternative) {
    const CRect place = FitPopup(preferred, alternative, WorkAreaAt(preferred.TopLeft()));
    SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT MPopupWnd::ShowModal(int cmdShow) {
    const HWND self = GetSafeHwnd();
    if (self == nullptr || !::IsWindow(self)) {
        return 0xFFFFFFFF;
    }
    ShowWindow(cmdShow);
    // Only locals once a message has been dispatched: the object may delete itself when its
    // window goes.
    UINT result = 0;
    bool quit = false;
    int exitCode = 0;
    MSG msg;
    while (::IsWindow(self)) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            quit = true;
            exitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (got == -1) {
            break;
        }
        // Only posted messages pass through GetMessageW, so the code from a WM_CLOSE sent straight
        // to the window is not seen here.
        if (msg.message == WM_CLOSE && msg.hwnd == self) {
            result = static_cast<UINT>(msg.wParam);
        }
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    if (quit) {
        ::PostQuitMessage(exitCode);
    }
    return result;
}

}  // namespace LumoUI

// Screen, monitor and input settings, and the calling thread's last error.
#include "lumoui/win/window_system.h"

using namespace LumoUI;

namespace {

// The one monitor handle ever handed out; GetMonitorInfoW accepts no other, so every window and
// point maps onto the single logical screen.
HMONITOR const kPrimaryMonitor = reinterpret_cast<HMONITOR>(0x1);
// Each thread gets its own copy, starting at ERROR_SUCCESS, so an error set by a failing call on
// one thread is never read by GetLastError on another.
thread_local DWORD t_lastError = ERROR_SUCCESS;

}  // namespace

UINT GetDoubleClickTime() {
    return 500;
}

UINT GetCaretBlinkTime() {
    return 530;
}

// Screen metrics are read from the logical screen rectangle on each call, so the primary and the
// virtual screen agree: with a screen of (0, 0, 800, 600), SM_CXSCREEN and SM_CXVIRTUALSCREEN both
// give 800 and SM_XVIRTUALSCREEN gives 0. Unlisted indices give 0.
int GetSystemMetrics(int index) {
    const CRect screen = LumoUI::detail::WindowSystem::Get().LogicalScreenRect();
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXVIRTUALSCREEN:
            return screen.Width();
        case SM_CYSCREEN:
        case SM_CYVIRTUALSCREEN:
            return screen.Height();
        case SM_XVIRTUALSCREEN:
            return screen.left;
        case SM_YVIRTUALSCREEN:
            return screen.top;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
        case SM_CXDRAG:
        case SM_CYDRAG:
            return 4;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CMONITORS:
            return 1;
        case SM_SWAPBUTTON:
        default:
            return 0;
    }
}

// A null `value` fails before the action is looked at. Each listed action writes one value through
// `value`, a RECT for the work area and a UINT for the rest. The second and fourth arguments are
// ignored. An unlisted action fails without writing anything.
BOOL SystemParametersInfoW(UINT action, UINT, void* value, UINT) {
    if (value == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    switch (action) {
        case SPI_GETWORKAREA:
            *static_cast<RECT*>(value) = LumoUI::detail::WindowSystem::Get().LogicalWorkArea();
            return TRUE;
        case SPI_GETMOUSEHOVERTIME:
            *static_cast<UINT*>(value) = 400;
            return TRUE;
        case SPI_GETMOUSEHOVERWIDTH:
        case SPI_GETMOUSEHOVERHEIGHT:
            *static_cast<UINT*>(value) = 4;
            return TRUE;
        case SPI_GETWHEELSCROLLLINES:
            *static_cast<UINT*>(value) = 3;
            return TRUE;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
}

// Only a handle that is no window, together with MONITOR_DEFAULTTONULL, yields none. Any other
// flag gives the primary monitor even for a destroyed handle.
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    if (!IsWindow(hwnd) && flags == MONITOR_DEFAULTTONULL) {
        return nullptr;
    }
    return kPrimaryMonitor;
}

// With a screen of (0, 0, 800, 600) and MONITOR_DEFAULTTONULL, the point (900, 10) gives none;
// with any other flag it gives the primary monitor.
HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
    if (flags == MONITOR_DEFAULTTONULL &&
        !LumoUI::detail::WindowSystem::Get().LogicalScreenRect().PtInRect(point)) {
        return nullptr;
    }
    return kPrimaryMonitor;
}

// Fails on a foreign handle, a null `info`, or a cbSize smaller than MONITORINFO, as when the
// caller leaves it 0. Both rectangles are read fresh from the window system.
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
    if (monitor != kPrimaryMonitor || info == nullptr || info->cbSize < sizeof(MONITORINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->rcMonitor = LumoUI::detail::WindowSystem::Get().LogicalScreenRect();
    info->rcWork = LumoUI::detail::WindowSystem::Get().LogicalWorkArea();
    info->dwFlags = MONITORINFOF_PRIMARY;
    return TRUE;
}

DWORD GetLastError() {
    return t_lastError;
}

void SetLastError(DWORD error) {
    t_lastError = error;
}

// Showing, hiding, enabling, moving and stacking windows, and their rectangles.
#include <algorithm>

#include "lumoui/win/window_system.h"

using namespace LumoUI;
using namespace LumoUI::detail;

namespace {

NativeShowState ShowStateOf(const WindowRecord& w) {
    if ((w.style & WS_VISIBLE) == 0) {
        return NativeShowState::kHidden;
    }
    if (w.iconic) {
        return NativeShowState::kMinimized;
    }
    return w.zoomed ? NativeShowState::kMaximized : NativeShowState::kNormal;
}

// What SetWindowPosNow changed.
struct PosChange {
    bool found = false;
    bool moved = false;
    bool sized = false;
    bool restacked = false;
    bool shown = false;
    bool hidden = false;
};

// Runs in two locked phases around WM_WINDOWPOSCHANGING, so the window procedure runs without
// ws.lock held and may edit pos. The record is looked up again afterwards because the handler may
// have destroyed the window. Backend calls and the remaining notifications run on snapshots after
// the lock is released. fromBackend skips MoveNativeWindow, so a move reported by the native side
// is not echoed back to it.
PosChange ApplyWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags,
                         bool fromBackend) {
    WindowSystem& ws = WindowSystem::Get();
    PosChange change;
    WINDOWPOS pos;
    {
        std::lock_guard guard(ws.lock);
        const WindowRecord* w = ws.Find(hwnd);
        if (w == nullptr) {
            return change;
        }
        pos = WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags};
        // With SWP_NOMOVE or SWP_NOSIZE the current geometry is filled in, so the CHANGING handler
        // sees the real position and size instead of the zeros callers usually pass.
        if (flags & SWP_NOMOVE) {
            pos.x = w->rect.left;
            pos.y = w->rect.top;
        }
        if (flags & SWP_NOSIZE) {
            pos.cx = w->rect.Width();
            pos.cy = w->rect.Height();
        }
    }
    if ((flags & SWP_NOSENDCHANGING) == 0) {
        CallProc(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    }
    // The handler may have edited the flags, for example by adding SWP_NOMOVE, and every later
    // step honours the edited set.
    flags = pos.flags;
    CRect rect;
    HWND parent = nullptr;
    std::vector<HWND> stack;
    NativeShowState state = NativeShowState::kHidden;
    bool topLevel = false;
    bool activatable = false;
    bool focusInTree = false;
    bool wasActive = false;
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.Find(hwnd);
        if (w == nullptr) {
            return change;
        }
        change.found = true;
        CRect next = w->rect;
        if ((flags & SWP_NOMOVE) == 0) {
            next.MoveToXY(pos.x, pos.y);
        }
        if ((flags & SWP_NOSIZE) == 0) {
            // Negative sizes clamp to zero: cx = -5 leaves right equal to left.
            next.right = next.left + std::max(0, pos.cx);
            next.bottom = next.top + std::max(0, pos.cy);
        }
        change.moved = next.TopLeft() != w->rect.TopLeft();
        change.sized = next.Size() != w->rect.Size();
        w->rect = next;
        // normalRect keeps the last unzoomed rectangle for Restore, so moves made while maximised
        // leave it alone.
        if (!w->zoomed) {
            w->normalRect = next;
        }
        if ((flags & SWP_NOZORDER) == 0) {
            change.restacked = ws.RestackLocked(*w, pos.hwndInsertAfter);
        }
        // Only a real change counts. Showing a visible window or hiding a hidden one sets neither
        // shown nor hidden.
        if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE) == 0) {
            w->style |= WS_VISIBLE;
            change.shown = true;
        } else if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE) != 0) {
            w->style &= ~WS_VISIBLE;
            change.hidden = true;
        }
        // A newly shown window repaints its whole subtree. A resize without SWP_NOREDRAW
        // invalidates only this window's client area, because tree is false.
        if (change.shown || (change.sized && (flags & SWP_NOREDRAW) == 0)) {
            w->update = w->ClientRect();
            ws.MarkDirtyLocked(*w, change.shown);
        }
        // Pending paints for the hidden subtree are dropped. Focus and activation are only
        // recorded here and moved after the lock is released.
        if (change.hidden) {
            ws.ClearDirtyLocked(*w, true);
            focusInTree = ws.focus != nullptr && ws.InTree(hwnd, ws.focus);
            wasActive = ws.active == hwnd;
        }
        rect = w->rect;
        parent = w->IsChild() ? w->parent : nullptr;
        stack = ws.StackOf(parent);
        state = ShowStateOf(*w);
        topLevel = !w->IsChild();
        // activatable does not depend on anything having changed. Any call on a visible top-level
        // window without SWP_NOACTIVATE or WS_EX_NOACTIVATE activates it at the end.
        activatable = topLevel && (w->style & WS_VISIBLE) && !w->iconic &&
                      (w->exStyle & WS_EX_NOACTIVATE) == 0 && (flags & SWP_NOACTIVATE) == 0;
        pos.x = rect.left;
        pos.y = rect.top;
        pos.cx = rect.Width();
        pos.cy = rect.Height();
    }
    WindowBackend& backend = ws.Backend();
    if (!fromBackend && (change.moved || change.sized)) {
        backend.MoveNativeWindow(hwnd, ws.ToDevice(rect));
    }
    if (change.restacked) {
        backend.RestackNativeWindows(parent, stack);
    }
    if (change.shown || change.hidden) {
        backend.ShowNativeWindow(hwnd, state, change.shown && activatable);
    }
    // Losing activation hands it to the next window. Otherwise, focus that sat inside the hidden
    // tree is cleared.
    if (wasActive) {
        ActivateNextAfter(hwnd);
    } else if (focusInTree) {
        SetFocusNow(nullptr);
    }
    // WM_WINDOWPOSCHANGED reports only what really changed. A request to move to the current
    // position arrives with SWP_NOMOVE added.
    pos.flags = flags | (change.moved ? 0 : SWP_NOMOVE) | (change.sized ? 0 : SWP_NOSIZE) |
                (change.restacked ? 0 : SWP_NOZORDER);
    if (change.moved || change.sized || change.restacked || change.shown || change.hidden ||
        (flags & SWP_FRAMECHANGED)) {
        CallProc(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    }
    if (activatable) {
        ActivateNow(hwnd, WA_ACTIVE);
    }
    return change;
}

bool IsVisibleNow(HWND hwnd) {
    WindowSystem& ws = WindowSystem::Get();
    std::lock_guard guard(ws.lock);
    const WindowRecord* w = ws.Find(hwnd);
    return w != nullptr && (w->style & WS_VISIBLE) != 0;
}

// Sends WM_SHOWWINDOW before the window becomes visible. Without activation, SWP_NOZORDER is added
// too, so the window keeps its stacking place. A window that is already visible is only raised and
// activated, and only when asked.
void ShowPlain(HWND hwnd, bool activate) {
    if (!IsVisibleNow(hwnd)) {
        CallProc(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPosNow(hwnd, HWND_TOP, 0, 0, 0, 0,
                        SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE |
                            (activate ? 0 : SWP_NOACTIVATE | SWP_NOZORDER));
    } else if (activate) {
        SetWindowPosNow(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

// Handles top-level windows only. The window is marked iconic and visible, so a hidden window
// appears minimised. rect is left untouched and WM_SIZE carries a zero size.
void Minimize(HWND hwnd) {
    WindowSystem& ws = WindowSystem::Get();
    bool wasVisible = false;
    bool wasActive = false;
    bool focusInTree = false;
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.Find(hwnd);
        if (w == nullptr || w->iconic || w->IsChild()) {
            return;
        }
        w->iconic = true;
        wasVisible = (w->style & WS_VISIBLE) != 0;
        // Minimised still counts as WS_VISIBLE, but VisibleChain treats iconic windows as hidden,
        // so the queued paints of the subtree are dropped.
        w->style |= WS_VISIBLE;
        ws.ClearDirtyLocked(*w, true);
        wasActive = ws.active == hwnd;
        focusInTree = ws.focus != nullptr && ws.InTree(hwnd, ws.focus);
    }
    if (!wasVisible) {
        CallProc(hwnd, WM_SHOWWINDOW, TRUE, 0);
    }
    ws.Backend().ShowNativeWindow(hwnd, NativeShowState::kMinimized, false);
    CallProc(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    if (wasActive) {
        ActivateNextAfter(hwnd);
    } else if (focusInTree) {
        SetFocusNow(nullptr);
    }
}

// Leaves the minimised or maximised state.
void Restore(HWND hwnd) {
    WindowSystem& ws = WindowSystem::Get();
    bool wasIconic = false;
    bool unzoom = false;
    CRect target;
    NativeShowState state = NativeShowState::kNormal;
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.Find(hwnd);
        if (w == nullptr) {
            return;
        }
        // Leaving the minimised state comes first. zoomed survives minimising, so a window
        // minimised from maximised comes back maximised: ShowStateOf reports kMaximized and
        // WM_SIZE carries SIZE_MAXIMIZED.
        if (w->iconic) {
            w->iconic = false;
            wasIconic = true;
            w->update = w->ClientRect();
            ws.MarkDirtyLocked(*w, true);
            target = w->rect;
            state = ShowStateOf(*w);
        } else if (w->zoomed) {
            w->zoomed = false;
            unzoom = true;
            target = w->normalRect;
        }
    }
    if (wasIconic) {
        ws.Backend().ShowNativeWindow(hwnd, state, false);
        CallProc(hwnd, WM_SIZE,
                 state == NativeShowState::kMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 MAKELPARAM(target.Width(), target.Height()));
    } else if (unzoom) {
        // The backend state changes only for a visible window. The saved rectangle is restored
        // through SetWindowPosNow either way, which sends the position notifications.
        if (IsVisibleNow(hwnd)) {
            ws.Backend().ShowNativeWindow(hwnd, NativeShowState::kNormal, false);
        }
        SetWindowPosNow(hwnd, nullptr, target.left, target.top, target.Width(), target.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// normalRect is saved only on the first maximise, so maximising twice keeps the original restore
// rectangle. ApplyWindowPos leaves normalRect alone while zoomed is set. The work area is read
// before ws.lock is taken.
void Maximize(HWND hwnd) {
    WindowSystem& ws = WindowSystem::Get();
    const CRect work = ws.LogicalWorkArea();
    bool visible = false;
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.Find(hwnd);
        if (w == nullptr || w->IsChild()) {
            return;
        }
        if (!w->zoomed) {
            w->normalRect = w->rect;
            w->zoomed = true;
        }
        w->iconic = false;
        visible = (w->style & WS_VISIBLE) != 0;
    }
    if (visible) {
        ws.Backend().ShowNativeWindow(hwnd, NativeShowState::kMaximized, false);
    }
    const PosChange change = ApplyWindowPos(hwnd, nullptr, work.left, work.top, work.Width(),
                                            work.Height(), SWP_NOZORDER | SWP_NOACTIVATE, false);
    // A window that already had the work area's size reports no resize, so WM_SIZE with
    // SIZE_MAXIMIZED is sent here directly.
    if (change.found && !change.sized) {
        CallProc(hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(work.Width(), work.Height()));
    }
}

}  // namespace

namespace LumoUI::detail {

void SetWindowPosNow(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags,
                     bool fromBackend) {
    ApplyWindowPos(hwnd, insertAfter, x, y, cx, cy, flags, fromBackend);
}

// Must run on the window's owner thread, because CallProc does nothing elsewhere. Commands that
// change the minimised or maximised state do so first and then show the window. Unknown values are
// ignored.
void ShowWindowNow(HWND hwnd, int cmdShow) {
    switch (cmdShow) {
        case SW_HIDE:
            if (IsVisibleNow(hwnd)) {
                CallProc(hwnd, WM_SHOWWINDOW, FALSE, 0);
                SetWindowPosNow(
                    hwnd, nullptr, 0, 0, 0, 0,
                    SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            Minimize(hwnd);
            break;
        case SW_SHOWMAXIMIZED:
            Maximize(hwnd);
            ShowPlain(hwnd, true);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWDEFAULT:
            Restore(hwnd);
            ShowPlain(hwnd, true);
            break;
        case SW_SHOWNOACTIVATE:
            Restore(hwnd);
            ShowPlain(hwnd, false);
            break;
        case SW_SHOW:
            ShowPlain(hwnd, true);
            break;
        case SW_SHOWNA:
            ShowPlain(hwnd, false);
            break;
        default:
            break;
    }
}

}  // namespace LumoUI::detail

// Returns the visibility from before the command, read under the lock. The work itself runs on the
// owner thread.
BOOL ShowWindow(HWND hwnd, int cmdShow) {
    WindowSystem& ws = WindowSystem::Get();
    bool wasVisible = false;
    {
        std::lock_guard guard(ws.lock);
        const WindowRecord* w = ws.Find(hwnd);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasVisible = (w->style & WS_VISIBLE) != 0;
    }
    RunOnOwnerThread(hwnd, [hwnd, cmdShow] { ShowWindowNow(hwnd, cmdShow); });
    return wasVisible ? TRUE : FALSE;
}

// TRUE means only that the request was handed to the owner thread, not what it changed. The
// desktop window is rejected.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!IsWindow(hwnd) || hwnd == GetDesktopWindow()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RunOnOwnerThread(hwnd, [=] { SetWindowPosNow(hwnd, insertAfter, x, y, cx, cy, flags); });
    return TRUE;
}

// repaint FALSE becomes SWP_NOREDRAW, which stops ApplyWindowPos from queuing a repaint after a
// resize.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns TRUE if the window was disabled before the call. Capture and focus are cleared under the
// lock. Their loss notifications and WM_ENABLE are then sent on the owner thread, in that order.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowSystem& ws = WindowSystem::Get();
    bool wasDisabled = false;
    HWND lostCapture = nullptr;
    HWND lostFocus = nullptr;
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.Find(hwnd);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasDisabled = (w->style & WS_DISABLED) != 0;
        // The state already matches the request. For example, enable TRUE on an enabled window
        // gives false == false, so the call returns without sending WM_ENABLE.
        if (wasDisabled == !enable) {
            return wasDisabled ? TRUE : FALSE;
        }
        if (enable) {
            w->style &= ~WS_DISABLED;
        } else {
            // A disabled window takes no input at once, so it also loses capture and focus.
            w->style |= WS_DISABLED;
            if (ws.capture != nullptr && ws.InTree(hwnd, ws.capture)) {
                lostCapture = ws.capture;
                ws.capture = nullptr;
            }
            if (ws.focus != nullptr && ws.InTree(hwnd, ws.focus)) {
                lostFocus = ws.focus;
                ws.focus = nullptr;
            }
        }
    }
    RunOnOwnerThread(hwnd, [=] {
        if (lostCapture != nullptr) {
            WindowSystem::Get().Backend().SetPointerCapture(nullptr);
            Deliver(lostCapture, WM_CAPTURECHANGED, 0, 0);
        }
        if (lostFocus != nullptr) {
            Deliver(lostFocus, WM_KILLFOCUS, 0, 0);
        }
        CallProc(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    });
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    return WithWindow(hwnd, FALSE, [](WindowSystem&, const WindowRecord& w) {
        return (w.style & WS_DISABLED) == 0 ? TRUE : FALSE;
    });
}

// Walks the parent chain, and any hidden ancestor makes the answer FALSE. Unlike VisibleChain, a
// minimised window still counts as visible here.
BOOL IsWindowVisible(HWND hwnd) {
    return WithWindow(hwnd, FALSE, [](WindowSystem& ws, const WindowRecord& w) {
        for (const WindowRecord* p = &w; p != nullptr;
             p = p->IsChild() ? ws.Find(p->parent) : nullptr) {
            if ((p->style & WS_VISIBLE) == 0) {
                return FALSE;
            }
        }
        return TRUE;
    });
}

BOOL IsIconic(HWND hwnd) {
    return WithWindow(hwnd, FALSE,
                      [](WindowSystem&, const WindowRecord& w) { return w.iconic ? TRUE : FALSE; });
}

// A maximised window that is then minimised keeps zoomed set but reports FALSE until it is
// restored.
BOOL IsZoomed(HWND hwnd) {
    return WithWindow(hwnd, FALSE, [](WindowSystem&, const WindowRecord& w) {
        return w.zoomed && !w.iconic ? TRUE : FALSE;
    });
}

// The desktop reports the logical screen. Any other window gets its rectangle shifted into screen
// coordinates by ScreenRect.
BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    if (rect == nullptr) {
        return FALSE;
    }
    if (hwnd == GetDesktopWindow()) {
        *rect = WindowSystem::Get().LogicalScreenRect();
        return TRUE;
    }
    return WithWindow(hwnd, FALSE, [rect](WindowSystem& ws, const WindowRecord& w) {
        *rect = ws.ScreenRect(w);
        return TRUE;
    });
}

// Client rectangles always start at (0, 0). The desktop's rectangle has the size of the logical
// screen.
BOOL GetClientRect(HWND hwnd, RECT* rect) {
    if (rect == nullptr) {
        return FALSE;
    }
    if (hwnd == GetDesktopWindow()) {
        *rect = CRect(CPoint(), WindowSystem::Get().LogicalScreenRect().Size());
        return TRUE;
    }
    return WithWindow(hwnd, FALSE, [rect](WindowSystem&, const WindowRecord& w) {
        *rect = w.ClientRect();
        return TRUE;
    });
}

namespace {

// The screen position of a window's client origin; the desktop and none are the screen.
bool ClientOrigin(HWND hwnd, CPoint* origin) {
    // Treats null and the desktop as the screen itself, which lets MapWindowPoints convert to or
    // from screen coordinates.
    if (hwnd == nullptr || hwnd == GetDesktopWindow()) {
        *origin = CPoint();
        return true;
    }
    return WithWindow(hwnd, false, [origin](WindowSystem& ws, const WindowRecord& w) {
        *origin = ws.ScreenOrigin(w);
        return true;
    });
}

}  // namespace

// Rejects a null hwnd here, even though ClientOrigin would accept it as the screen.
BOOL ClientToScreen(HWND hwnd, POINT* point) {
    CPoint origin;
    if (point == nullptr || hwnd == nullptr || !ClientOrigin(hwnd, &origin)) {
        return FALSE;
    }
    point->Offset(origin.x, origin.y);
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    CPoint origin;
    if (point == nullptr || hwnd == nullptr || !ClientOrigin(hwnd, &origin)) {
        return FALSE;
    }
    point->Offset(-origin.x, -origin.y);
    return TRUE;
}

// If from has its origin at (100, 50) and to at (30, 20), then dx = 70 and dy = 30, and each point
// moves by that amount. The return value packs dx into the low word and dy into the high word, and
// it is returned even when points is null.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    CPoint a;
    CPoint b;
    if (!ClientOrigin(from, &a) || !ClientOrigin(to, &b)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].Offset(dx, dy);
    }
    return MAKELPARAM(dx, dy);
}

namespace LumoUI {

// The backend reports native moves in device units. They are converted to logical units and
// applied with fromBackend set, so MoveNativeWindow is not called back.
void NativeWindowMoved(HWND hwnd, const CRect& deviceRect) {
    const CRect rect = WindowSystem::Get().ToLogical(deviceRect);
    RunOnOwnerThread(hwnd, [hwnd, rect] {
        SetWindowPosNow(hwnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE, true);
    });
}

}  // namespace LumoUI

// The active window, the keyboard focus and the mouse capture.
#include "lumoui/win/window_system.h"

using namespace LumoUI;
using namespace LumoUI::detail;

namespace LumoUI::detail {

// Makes hwnd's top-level root active, or clears activation when hwnd is null. State changes under
// the lock, then the native restack and activation happen (activation is skipped when the backend
// reported it). Capture held by another tree is released, the previous window is deactivated, the
// new one is activated, and focus outside the new tree is taken away. Unknown windows and
// re-activating the current root do nothing.
void ActivateNow(HWND hwnd, WPARAM how, bool fromBackend) {
    WindowSystem& ws = WindowSystem::Get();
    HWND root = nullptr;
    HWND previous = nullptr;
    HWND lostCapture = nullptr;
    bool restacked = false;
    std::vector<HWND> stack;
    {
        std::lock_guard guard(ws.lock);
        if (hwnd != nullptr) {
            root = ws.RootOf(hwnd);
            if (root == nullptr) {
                return;
            }
        }
        previous = ws.active;
        if (previous == root) {
            return;
        }
        ws.active = root;
        // Capture inside the newly active tree survives.
        if (ws.capture != nullptr && ws.RootOf(ws.capture) != root) {
            lostCapture = ws.capture;
            ws.capture = nullptr;
        }
        if (WindowRecord* w = ws.Find(root)) {
            restacked = ws.RestackLocked(*w, HWND_TOP);
            // Copied under the lock so the backend gets a consistent order without holding it.
            stack = ws.topLevels;
            // The thread that now has the active window sees the keys as they are.
            std::copy(std::begin(ws.asyncKeys), std::end(ws.asyncKeys), w->queue->keys);
        }
    }
    // Backend calls and message handlers run with ws.lock released.
    WindowBackend& backend = ws.Backend();
    if (restacked) {
        backend.RestackNativeWindows(nullptr, stack);
    }
    if (!fromBackend) {
        backend.ActivateNativeWindow(root);
    }
    if (lostCapture != nullptr) {
        backend.SetPointerCapture(nullptr);
        Deliver(lostCapture, WM_CAPTURECHANGED, 0, 0);
    }
    if (previous != nullptr) {
        // Each activation message's lParam names the other window of the switch.
        Deliver(previous, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(root));
        Deliver(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(root));
    }
    if (root != nullptr) {
        Deliver(root, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(previous));
        Deliver(root, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(previous));
    }
    // DefWindowProcW gives the newly active window the focus; whatever kept it in the window
    // that lost activation loses it now.
    HWND focus = nullptr;
    {
        std::lock_guard guard(ws.lock);
        focus = ws.focus;
        // Focus inside the new tree is kept; with no active window, any focus is cleared.
        if (focus != nullptr && (root == nullptr || !ws.InTree(root, focus))) {
            ws.focus = nullptr;
        } else {
            focus = nullptr;
        }
    }
    if (focus != nullptr) {
        Deliver(focus, WM_KILLFOCUS, 0, 0);
    }
}

// Acts only when the window going away is the active one. It prefers gone's owner if that window
// can take activation; otherwise it takes the first usable non-tool window in ws.topLevels order.
// With none, activation is cleared on the calling thread.
void ActivateNextAfter(HWND gone) {
    WindowSystem& ws = WindowSystem::Get();
    HWND next = nullptr;
    {
        std::lock_guard guard(ws.lock);
        if (ws.active != gone) {
            return;
        }
        const auto usable = [&](HWND h) {
            const WindowRecord* w = ws.Find(h);
            return w != nullptr && h != gone && !w->destroying && (w->style & WS_VISIBLE) &&
                   (w->style & WS_DISABLED) == 0 && !w->iconic &&
                   (w->exStyle & WS_EX_NOACTIVATE) == 0;
        };
        const WindowRecord* g = ws.Find(gone);
        if (g != nullptr && usable(g->owner)) {
            next = g->owner;
        } else {
            for (HWND top : ws.topLevels) {
                const WindowRecord* w = ws.Find(top);
                if (usable(top) && (w->exStyle & WS_EX_TOOLWINDOW) == 0) {
                    next = top;
                    break;
                }
            }
        }
    }
    if (next == nullptr) {
        ActivateNow(nullptr, WA_INACTIVE);
    } else {
        RunOnOwnerThread(next, [next] { ActivateNow(next, WA_ACTIVE); });
    }
}

// If the tree is already active, only the native window is activated and no messages are sent.
void BringForwardNow(HWND hwnd) {
    WindowSystem& ws = WindowSystem::Get();
    HWND root = nullptr;
    {
        std::lock_guard guard(ws.lock);
        root = ws.RootOf(hwnd);
        if (root == nullptr) {
            return;
        }
        if (ws.active != root) {
            root = nullptr;
        }
    }
    if (root == nullptr) {
        ActivateNow(hwnd, WA_ACTIVE);
    } else {
        ws.Backend().ActivateNativeWindow(root);
    }
}

// Activates the root first, then checks hwnd again, because activation delivered messages. Returns
// the previous focus, or null when hwnd is unknown or gone. Setting the same focus returns it
// without messages.
HWND SetFocusNow(HWND hwnd) {
    WindowSystem& ws = WindowSystem::Get();
    HWND root = nullptr;
    bool activate = false;
    {
        std::lock_guard guard(ws.lock);
        if (hwnd != nullptr) {
            root = ws.RootOf(hwnd);
            if (root == nullptr) {
                return nullptr;
            }
            activate = ws.active != root;
        }
    }
    if (activate) {
        ActivateNow(root, WA_ACTIVE);
    }
    HWND previous = nullptr;
    {
        std::lock_guard guard(ws.lock);
        if (hwnd != nullptr && ws.Find(hwnd) == nullptr) {
            return nullptr;
        }
        previous = ws.focus;
        if (previous == hwnd) {
            return previous;
        }
        ws.focus = hwnd;
    }
    if (previous != nullptr) {
        Deliver(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    if (hwnd != nullptr) {
        Deliver(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

// Null releases any capture; a window releases only a capture it holds.
void ReleaseCaptureOf(HWND hwnd) {
    WindowSystem& ws = WindowSystem::Get();
    {
        std::lock_guard guard(ws.lock);
        if (ws.capture == nullptr || (hwnd != nullptr && ws.capture != hwnd)) {
            return;
        }
        hwnd = ws.capture;
        ws.capture = nullptr;
    }
    ws.Backend().SetPointerCapture(nullptr);
    Deliver(hwnd, WM_CAPTURECHANGED, 0, 0);
}

}  // namespace LumoUI::detail

// Only hwnd's owner thread can take capture. The previous holder is told only if it is a different
// window.
HWND SetCapture(HWND hwnd) {
    if (!IsOwnerThread(hwnd)) {
        return nullptr;
    }
    WindowSystem& ws = WindowSystem::Get();
    HWND previous = nullptr;
    {
        std::lock_guard guard(ws.lock);
        previous = ws.capture;
        ws.capture = hwnd;
    }
    ws.Backend().SetPointerCapture(hwnd);
    if (previous != nullptr && previous != hwnd) {
        Deliver(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    return previous;
}

// Returns TRUE even when nothing was captured.
BOOL ReleaseCapture() {
    ReleaseCaptureOf(nullptr);
    return TRUE;
}

HWND GetCapture() {
    return ReadWindowField(&WindowSystem::capture);
}

HWND SetFocus(HWND hwnd) {
    if (hwnd != nullptr && !IsOwnerThread(hwnd)) {
        return nullptr;
    }
    return SetFocusNow(hwnd);
}

HWND GetFocus() {
    return ReadWindowField(&WindowSystem::focus);
}

// Returns the window active before the call, or null when hwnd belongs to another thread.
HWND SetActiveWindow(HWND hwnd) {
    const HWND previous = GetActiveWindow();
    if (hwnd != nullptr && !IsOwnerThread(hwnd)) {
        return nullptr;
    }
    ActivateNow(hwnd, hwnd != nullptr ? WA_ACTIVE : WA_INACTIVE);
    return previous;
}

HWND GetActiveWindow() {
    return ReadWindowField(&WindowSystem::active);
}

// Returns TRUE for any existing window other than the desktop; activation runs on hwnd's owner
// thread.
BOOL SetForegroundWindow(HWND hwnd) {
    if (!IsWindow(hwnd) || hwnd == GetDesktopWindow()) {
        return FALSE;
    }
    RunOnOwnerThread(hwnd, [hwnd] { ActivateNow(hwnd, WA_ACTIVE); });
    return TRUE;
}

HWND GetForegroundWindow() {
    return GetActiveWindow();
}

namespace LumoUI {

// fromBackend is true, so ActivateNow does not ask the backend to activate the window again. A
// null hwnd clears activation on the thread of the currently active window.
void NativeActivationChanged(HWND hwnd) {
    HWND modal = nullptr;
    {
        WindowSystem& ws = WindowSystem::Get();
        std::lock_guard guard(ws.lock);
        modal = ws.ModalWindowOf(hwnd);
    }
    if (modal != nullptr) {
        // The display activated a window that a modal dialog holds disabled: the dialog
        // comes forward instead.
        RunOnOwnerThread(modal, [modal] { BringForwardNow(modal); });
        return;
    }
    if (hwnd != nullptr) {
        RunOnOwnerThread(hwnd, [hwnd] { ActivateNow(hwnd, WA_ACTIVE, true); });
        return;
    }
    const HWND active = GetActiveWindow();
    if (active != nullptr) {
        RunOnOwnerThread(active, [] { ActivateNow(nullptr, WA_INACTIVE, true); });
    }
}

}  // namespace LumoUI

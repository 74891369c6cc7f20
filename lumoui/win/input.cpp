// Pointer and key input from the display, and the state it leaves: key state, cursor
// position and shape, mouse tracking and caption drags.
#include <algorithm>
#include <cstdlib>

#include "lumoui/win/input_hooks.h"
#include "lumoui/win/window_system.h"

using namespace LumoUI;
using namespace LumoUI::detail;

namespace {

// A hover falls due once the pointer has stayed within ±2 pixels (half of 4) of its anchor for 400
// ms, unless TrackMouseEvent asks for another time.
constexpr UINT kHoverTimeMs = 400;
constexpr int kHoverWidth = 4;
constexpr int kHoverHeight = 4;
// Another press of the same button on the same CS_DBLCLKS window, within 500 ms and ±2 pixels of
// the last one, becomes a double click.
constexpr UINT kDoubleClickTimeMs = 500;
constexpr int kDoubleClickWidth = 4;
constexpr int kDoubleClickHeight = 4;

// The up message is this value plus 1 and the double click is this value plus 2. InputMouseButton
// relies on that layout.
UINT ButtonDownMessage(MouseButton button) {
    switch (button) {
        case MouseButton::kRight:
            return WM_RBUTTONDOWN;
        case MouseButton::kMiddle:
            return WM_MBUTTONDOWN;
        default:
            return WM_LBUTTONDOWN;
    }
}

UINT ButtonKey(MouseButton button) {
    switch (button) {
        case MouseButton::kRight:
            return VK_RBUTTON;
        case MouseButton::kMiddle:
            return VK_MBUTTON;
        default:
            return VK_LBUTTON;
    }
}

void SetAsyncKey(WindowSystem& ws, UINT vk, bool down) {
    // Bit 0x80 means held and bit 0x01 is the toggle. The toggle flips only when the key goes from
    // up to down, so repeated downs while it is held leave Caps Lock alone.
    BYTE& state = ws.asyncKeys[vk & 0xFF];
    if (down) {
        if ((state & 0x80) == 0) {
            state ^= 0x01;
        }
        state |= 0x80;
    } else {
        state &= static_cast<BYTE>(~0x80);
    }
}

// The key messages name the key without its side; the state keeps both.
UINT GenericKey(UINT vk) {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return vk;
    }
}

LPARAM ClientPointLocked(const WindowSystem& ws, const WindowRecord& w, CPoint screen) {
    const CPoint origin = ws.ScreenOrigin(w);
    // The client point is the logical screen point minus the window's screen origin, packed as two
    // 16-bit halves.
    return MAKELPARAM(screen.x - origin.x, screen.y - origin.y);
}

// Leave and hover bookkeeping for a pointer now over `under`.
void TrackPointerLocked(WindowSystem& ws, HWND under, CPoint point) {
    MouseTracking& track = ws.tracking;
    WindowRecord* tracked = ws.Find(track.hwnd);
    // When the tracked window is gone, tracking is cleared and no leave message is sent.
    if (tracked == nullptr) {
        track = {};
        return;
    }
    // When the pointer leaves the tracked window, a requested WM_MOUSELEAVE is posted and all
    // tracking ends, so the window has to call TrackMouseEvent again after it re-enters.
    if (under != track.hwnd) {
        if (track.flags & TME_LEAVE) {
            QueuedMessage m;
            m.msg.message = WM_MOUSELEAVE;
            PostLocked(ws, *tracked, std::move(m));
        }
        track = {};
        return;
    }
    // Moving more than 2 pixels from the anchor restarts the hover countdown from the new point.
    // With the anchor at (10,10), a move to (13,10) restarts it, but a move to (12,10) does not.
    if ((track.flags & TME_HOVER) && (std::abs(point.x - track.anchor.x) > kHoverWidth / 2 ||
                                      std::abs(point.y - track.anchor.y) > kHoverHeight / 2)) {
        track.anchor = point;
        track.hoverDue = ws.NowMs() + track.hoverTime;
        tracked->queue->Wake();  // its wait may end at the new hover time
    }
}

}  // namespace

namespace LumoUI {

void InputMouseMove(HWND target, CPoint devicePoint) {
    WindowSystem& ws = WindowSystem::Get();
    // Window state and the cursor are kept in logical pixels, so the device point is converted
    // first.
    const CPoint point = ws.ToLogical(devicePoint);
    HWND dragged = nullptr;
    CPoint to;
    {
        std::lock_guard guard(ws.lock);
        ws.cursor = point;
        if (ws.drag.hwnd != nullptr) {
            // While a caption drag has the left button held, moves reposition the dragged window
            // and post no WM_MOUSEMOVE. A drag that is found with the button already up is
            // dropped.
            if (ws.asyncKeys[VK_LBUTTON] & 0x80) {
                dragged = ws.drag.hwnd;
                // The new top-left keeps the grab offset recorded by BeginCaptionDrag, so the
                // window follows the pointer.
                to = CPoint(point.x - ws.drag.grab.x, point.y - ws.drag.grab.y);
            } else {
                ws.drag = {};
            }
        }
        if (dragged == nullptr) {
            const HWND under = ws.Find(target) != nullptr ? target : nullptr;
            ws.pointerWindow = under;
            TrackPointerLocked(ws, under, point);
            // While a capture is set, it receives every move, whatever lies under the pointer.
            const HWND dest = ws.capture != nullptr ? ws.InputTargetLocked(ws.capture, false)
                                                    : ws.InputTargetLocked(under, true);
            if (const WindowRecord* w = ws.Find(dest)) {
                QueuedMessage m;
                m.input = true;
                m.msg.message = WM_MOUSEMOVE;
                m.msg.wParam = ws.MouseKeyFlagsLocked();
                m.msg.lParam = ClientPointLocked(ws, *w, point);
                PostLocked(ws, *w, std::move(m));
            }
        }
    }
    // The window is moved outside the lock, on the thread that owns the dragged window.
    if (dragged != nullptr) {
        RunOnOwnerThread(dragged, [dragged, to] {
            SetWindowPosNow(dragged, nullptr, to.x, to.y, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        });
    }
}

void InputMouseButton(HWND target, MouseButton button, bool down, CPoint devicePoint) {
    WindowSystem& ws = WindowSystem::Get();
    const CPoint point = ws.ToLogical(devicePoint);
    HWND deactivate = nullptr;
    HWND forward = nullptr;
    {
        std::lock_guard guard(ws.lock);
        ws.cursor = point;
        // The button state is recorded before anything else, so GetAsyncKeyState and the drag
        // check in InputMouseMove see the press even when no window receives it.
        SetAsyncKey(ws, ButtonKey(button), down);
        if (ws.drag.hwnd != nullptr) {
            // The caption drag takes the button until it is released.
            if (!down && button == MouseButton::kLeft) {
                ws.drag = {};
            }
            // During a drag every button event is swallowed, and only the left release ends the
            // drag.
            return;
        }
        const HWND under = ws.Find(target) != nullptr ? target : nullptr;
        const bool captured = ws.capture != nullptr;
        const HWND dest =
            captured ? ws.InputTargetLocked(ws.capture, false) : ws.InputTargetLocked(under, true);
        const WindowRecord* w = ws.Find(dest);
        if (w == nullptr) {
            // A press outside every window of ours (on the desktop or another program)
            // takes the activation away.
            if (down && !captured && under == nullptr) {
                deactivate = ws.active;
            } else if (down && !captured) {
                // A press on a disabled window brings the dialog that holds it forward, or
                // else closes an open menu or list, as a press anywhere outside it does.
                forward = ws.ModalWindowOf(under);
                const WindowRecord* active = ws.Find(ws.active);
                // The active window loses activation only when its class has CS_DROPSHADOW or
                // CS_SAVEBITS and the press falls outside its own window tree.
                if (forward == nullptr && active != nullptr && ws.active != ws.RootOf(under) &&
                    (active->classStyle & (CS_DROPSHADOW | CS_SAVEBITS)) != 0) {
                    deactivate = ws.active;
                }
            }
        } else {
            const UINT downMessage = ButtonDownMessage(button);
            // A release is down + 1, so WM_LBUTTONDOWN gives WM_LBUTTONUP.
            UINT message = down ? downMessage : downMessage + 1;
            const uint64_t now = ws.NowMs();
            if (down) {
                LastPress& last = ws.lastPress;
                // The !last.wasDouble test makes a third quick press an ordinary press again, so
                // rapid presses alternate between down and double click.
                const bool isDouble = (w->classStyle & CS_DBLCLKS) != 0 && last.hwnd == dest &&
                                      last.message == downMessage && !last.wasDouble &&
                                      now - last.time <= kDoubleClickTimeMs &&
                                      std::abs(point.x - last.point.x) <= kDoubleClickWidth / 2 &&
                                      std::abs(point.y - last.point.y) <= kDoubleClickHeight / 2;
                if (isDouble) {
                    message = downMessage + 2;
                }
                last = LastPress{dest, downMessage, now, point, isDouble};
            }
            QueuedMessage m;
            m.input = true;
            m.msg.message = message;
            m.msg.wParam = ws.MouseKeyFlagsLocked();
            m.msg.lParam = ClientPointLocked(ws, *w, point);
            // Only presses without a capture activate anything. The root activates unless it has
            // WS_EX_NOACTIVATE, and the activation travels with the message.
            if (down && !captured) {
                const HWND root = ws.RootOf(dest);
                const WindowRecord* r = ws.Find(root);
                if (r != nullptr && (r->exStyle & WS_EX_NOACTIVATE) == 0) {
                    m.activate = root;
                }
            }
            PostLocked(ws, *w, std::move(m));
        }
    }
    // Both actions run outside the lock, on the thread that owns the window concerned.
    if (deactivate != nullptr) {
        RunOnOwnerThread(deactivate, [] { ActivateNow(nullptr, WA_INACTIVE); });
    }
    if (forward != nullptr) {
        RunOnOwnerThread(forward, [forward] { BringForwardNow(forward); });
    }
}

void InputMouseWheel(HWND target, int delta, CPoint devicePoint) {
    WindowSystem& ws = WindowSystem::Get();
    const CPoint point = ws.ToLogical(devicePoint);
    std::lock_guard guard(ws.lock);
    ws.cursor = point;
    const HWND under = ws.Find(target) != nullptr ? target : nullptr;
    const HWND dest = ws.capture != nullptr ? ws.InputTargetLocked(ws.capture, false)
                                            : ws.InputTargetLocked(under, true);
    const WindowRecord* w = ws.Find(dest);
    if (w == nullptr) {
        return;
    }
    QueuedMessage m;
    m.input = true;
    m.msg.message = WM_MOUSEWHEEL;
    // The delta is clamped to fit the signed 16-bit high word, so 40000 becomes 32767.
    m.msg.wParam =
        MAKEWPARAM(static_cast<int>(ws.MouseKeyFlagsLocked()), std::clamp(delta, -32768, 32767));
    m.msg.lParam = MAKELPARAM(point.x, point.y);  // screen pixels, as Win32 has them
    PostLocked(ws, *w, std::move(m));
}

void InputKey(UINT vk, bool down, UINT scanCode, wchar_t character, bool extended) {
    // Virtual keys outside 1..255 are dropped before any hook sees them.
    if (vk == 0 || vk > 0xFF) {
        return;
    }
    // A low-level keyboard hook sees the key first; what it swallows changes nothing here.
    if (RunKeyboardHooks(vk, down, scanCode, extended)) {
        return;
    }
    WindowSystem& ws = WindowSystem::Get();
    std::lock_guard guard(ws.lock);
    const UINT key = GenericKey(vk);
    // The previous state is read before the update so that it can fill bit 30 of lParam. Both the
    // generic key and the sided one are then updated, so VK_SHIFT and VK_LSHIFT both read as down.
    const bool wasDown = (ws.asyncKeys[key] & 0x80) != 0;
    SetAsyncKey(ws, key, down);
    if (key != vk) {
        SetAsyncKey(ws, vk, down);
    }
    const bool alt = (ws.asyncKeys[VK_MENU] & 0x80) != 0;
    const bool ctrl = (ws.asyncKeys[VK_CONTROL] & 0x80) != 0;
    // Without a focus window the key goes to the active window, and it becomes a system key there.
    const HWND dest = ws.focus != nullptr ? ws.focus : ws.active;
    const WindowRecord* w = ws.Find(ws.InputTargetLocked(dest, false));
    if (w == nullptr) {
        return;
    }
    // Keys with Alt (but not AltGr, Ctrl+Alt), F10 and keys without a focus window are
    // system keys.
    const bool system = key == VK_MENU || key == VK_F10 || (alt && !ctrl) || ws.focus == nullptr;
    QueuedMessage m;
    m.input = true;
    m.rawVk = vk;
    m.msg.message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    m.msg.wParam = key;
    // The layout is repeat count 1, scan code in bits 16 to 23, extended in bit 24, Alt in bit 29,
    // previous state in bit 30 and release in bit 31. For example, a repeated down with scan code
    // 0x1E gives 0x401E0001.
    const DWORD bits = 1u | ((scanCode & 0xFF) << 16) | (extended ? 1u << 24 : 0) |
                       (alt ? 1u << 29 : 0) | (wasDown ? 1u << 30 : 0) | (down ? 0 : 1u << 31);
    m.msg.lParam = static_cast<LPARAM>(bits);
    // The character travels in lPrivate only on key down; releases carry none.
    m.msg.lPrivate = down ? static_cast<DWORD>(character) : 0;
    PostLocked(ws, *w, std::move(m));
}

}  // namespace LumoUI

namespace LumoUI::detail {

// Starts dragging the top-level window of hwnd by its caption if the left button is still held.
// The backend may run the drag itself; only when it declines is a drag recorded for InputMouseMove
// to drive.
void BeginCaptionDrag(HWND hwnd) {
    WindowSystem& ws = WindowSystem::Get();
    HWND root = nullptr;
    CPoint cursor;
    {
        std::lock_guard guard(ws.lock);
        root = ws.RootOf(hwnd);
        if (root == nullptr || (ws.asyncKeys[VK_LBUTTON] & 0x80) == 0) {
            return;  // the button was released before the drag could begin
        }
        cursor = ws.cursor;
    }
    ReleaseCaptureOf(nullptr);
    if (ws.Backend().BeginCaptionDrag(root, ws.ToDevice(cursor))) {
        return;
    }
    std::lock_guard guard(ws.lock);
    if (const WindowRecord* w = ws.Find(root)) {
        // The grab is the cursor's offset from the window's top-left corner. Later moves place the
        // window at the cursor minus this offset.
        ws.drag = CaptionDrag{root, CPoint(cursor.x - w->rect.left, cursor.y - w->rect.top)};
    }
}

}  // namespace LumoUI::detail

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    if (track == nullptr || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowSystem& ws = WindowSystem::Get();
    if (track->dwFlags & TME_QUERY) {
        std::lock_guard guard(ws.lock);
        const WindowRecord* w = ws.Find(ws.tracking.hwnd);
        // A query reports the tracking only to the thread whose queue owns the tracked window; any
        // other thread reads zeros.
        const bool mine = w != nullptr && w->queue.get() == ThreadQueue::CurrentIfAny();
        track->hwndTrack = mine ? ws.tracking.hwnd : nullptr;
        track->dwFlags = mine ? ws.tracking.flags : 0;
        track->dwHoverTime = mine ? ws.tracking.hoverTime : 0;
        return TRUE;
    }
    const HWND hwnd = track->hwndTrack;
    // Only the thread that owns a window can request or cancel tracking for it.
    if (!IsOwnerThread(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const DWORD wanted = track->dwFlags & (TME_HOVER | TME_LEAVE);
    std::lock_guard guard(ws.lock);
    MouseTracking& t = ws.tracking;
    // A cancel clears only the requested flags. With hover gone the due time is reset, and with no
    // flags left tracking ends.
    if (track->dwFlags & TME_CANCEL) {
        if (t.hwnd == hwnd) {
            t.flags &= ~wanted;
            if ((t.flags & TME_HOVER) == 0) {
                t.hoverDue = ThreadQueue::kNever;
            }
            if (t.flags == 0) {
                t = {};
            }
        }
        return TRUE;
    }
    WindowRecord* w = ws.Find(hwnd);
    // When the pointer is elsewhere, a leave request posts WM_MOUSELEAVE at once and nothing is
    // tracked.
    if (ws.pointerWindow != hwnd) {
        // The pointer is not over the window: a leave request is answered at once.
        if (wanted & TME_LEAVE) {
            QueuedMessage m;
            m.msg.message = WM_MOUSELEAVE;
            PostLocked(ws, *w, std::move(m));
        }
        return TRUE;
    }
    // Tracking a different window replaces the old tracking without sending the old window a leave
    // message.
    if (t.hwnd != hwnd) {
        t = MouseTracking{};
        t.hwnd = hwnd;
    }
    t.flags |= wanted;
    if (wanted & TME_HOVER) {
        // HOVER_DEFAULT or 0 selects 400 ms. The countdown starts from the current cursor
        // position.
        t.hoverTime = track->dwHoverTime == HOVER_DEFAULT || track->dwHoverTime == 0
                          ? kHoverTimeMs
                          : track->dwHoverTime;
        t.hoverDue = ws.NowMs() + t.hoverTime;
        t.anchor = ws.cursor;
    }
    return TRUE;
}

SHORT GetKeyState(int vk) {
    if (vk <= 0 || vk > 0xFF) {
        return 0;
    }
    // A thread with a queue reads its own key snapshot; any other thread reads the global state.
    // The high bit means down and the low bit is the toggle.
    ThreadQueue* q = ThreadQueue::CurrentIfAny();
    BYTE state = 0;
    if (q != nullptr) {
        state = q->keys[vk];
    } else {
        WindowSystem& ws = WindowSystem::Get();
        std::lock_guard guard(ws.lock);
        state = ws.asyncKeys[vk];
    }
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
    if (vk <= 0 || vk > 0xFF) {
        return 0;
    }
    WindowSystem& ws = WindowSystem::Get();
    std::lock_guard guard(ws.lock);
    // Only whether the key is held right now; the toggle bit is never reported here.
    return static_cast<SHORT>((ws.asyncKeys[vk] & 0x80) ? 0x8000 : 0);
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) {
        return FALSE;
    }
    WindowSystem& ws = WindowSystem::Get();
    std::lock_guard guard(ws.lock);
    *point = ws.cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    // The point is converted from logical to device pixels and handed to the backend; the call
    // always reports success.
    GetWindowBackend().WarpPointer(WindowSystem::Get().ToDevice(CPoint(x, y)));
    return TRUE;
}

HCURSOR LoadCursorW(HINSTANCE instance, const wchar_t* name) {
    // Only the standard cursors exist; their handle carries their number.
    if (instance != nullptr || name == nullptr || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    const uintptr_t id = reinterpret_cast<uintptr_t>(name);
    // Only ids 32512 to 32650 requested without a module give a handle, and the handle is the id
    // itself. Anything else gives null.
    if (id < 32512 || id > 32650) {
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(id);
}

HCURSOR SetCursor(HCURSOR cursor) {
    WindowSystem& ws = WindowSystem::Get();
    HCURSOR previous = nullptr;
    {
        std::lock_guard guard(ws.lock);
        previous = ws.cursorShape;
        ws.cursorShape = cursor;
    }
    // The backend is told only when the shape actually changes, and outside the lock.
    if (previous != cursor) {
        ws.Backend().SetCursorShape(cursor);
    }
    return previous;
}

HCURSOR GetCursor() {
    WindowSystem& ws = WindowSystem::Get();
    std::lock_guard guard(ws.lock);
    return ws.cursorShape;
}

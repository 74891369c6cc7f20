// Update rectangles, WM_PAINT and presenting a window's pixels.
#include "lumoui/win/window_system.h"

#include <cmath>

using namespace LumoUI;
using namespace LumoUI::detail;

namespace {

// Adds the part of rect inside the client area (the whole client area when rect is null) to the
// window's single update rectangle; an empty overlap changes nothing. Always returns true.
bool InvalidateOne(WindowSystem& ws, WindowRecord& w, const RECT* rect, BOOL erase) {
    CRect area = w.ClientRect();
    if (rect != nullptr && !area.IntersectRect(area, *rect)) {
        return true;
    }
    if (area.IsRectEmpty()) {
        return true;
    }
    w.update.UnionRect(w.update, area);
    // Erase requests accumulate until BeginPaint or a full ValidateRect clears them.
    w.erase = w.erase || erase != FALSE;
    ws.MarkDirtyLocked(w, false);
    return true;
}

}  // namespace

// A null hwnd invalidates every top-level window; child windows are not visited by this loop.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    WindowSystem& ws = WindowSystem::Get();
    std::lock_guard guard(ws.lock);
    if (hwnd == nullptr) {
        for (HWND top : ws.topLevels) {
            InvalidateOne(ws, *ws.Find(top), rect, erase);
        }
        return TRUE;
    }
    WindowRecord* w = ws.Find(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return InvalidateOne(ws, *w, rect, erase) ? TRUE : FALSE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    return WithWindow(hwnd, FALSE, [rect](WindowSystem& ws, WindowRecord& w) {
        // The update area is kept as one rectangle: it is cleared when the validated
        // rectangle covers it, and otherwise left whole (painting a little more is harmless;
        // less is not).
        CRect covered;
        // rect covers the update rectangle when their union equals rect: update (0,0,50,50) with
        // rect (0,0,100,100) clears it, while rect (0,0,40,40) leaves it whole.
        if (rect == nullptr || (covered.UnionRect(*rect, w.update) && covered == *rect)) {
            w.update = CRect();
            w.erase = false;
            ws.ClearDirtyLocked(w, false);
        }
        return TRUE;
    });
}

// The erase argument is ignored; the result only tells whether an update area is pending.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    return WithWindow(hwnd, FALSE, [rect](WindowSystem&, const WindowRecord& w) {
        if (rect != nullptr) {
            *rect = w.update;
        }
        return w.update.IsRectEmpty() ? FALSE : TRUE;
    });
}

BOOL UpdateWindow(HWND hwnd) {
    WindowSystem& ws = WindowSystem::Get();
    {
        std::lock_guard guard(ws.lock);
        const WindowRecord* w = ws.Find(hwnd);
        // Only the window's own thread may paint it; other threads get FALSE.
        if (w == nullptr || w->queue.get() != ThreadQueue::CurrentIfAny()) {
            return FALSE;
        }
        if (w->update.IsRectEmpty() || !ws.VisibleChain(*w)) {
            return TRUE;
        }
    }
    // Dispatched after the lock is released, so the window procedure can call BeginPaint, which
    // takes the lock.
    MSG paint{};
    paint.hwnd = hwnd;
    paint.message = WM_PAINT;
    DispatchMessageW(&paint);
    return TRUE;
}

BOOL BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    if (paint == nullptr) {
        return FALSE;
    }
    WindowSystem& ws = WindowSystem::Get();
    bool erase = false;
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.Find(hwnd);
        if (w == nullptr || w->queue.get() != ThreadQueue::CurrentIfAny()) {
            return FALSE;
        }
        *paint = PAINTSTRUCT{};
        paint->hwnd = hwnd;
        // BeginPaint takes the whole pending update area and empties it, so an InvalidateRect made
        // during painting starts a fresh area.
        paint->rcPaint = w->update;
        erase = w->erase;
        w->update = CRect();
        w->erase = false;
        ++w->paints;
        ws.ClearDirtyLocked(*w, false);
    }
    // WM_ERASEBKGND is sent outside the lock, and only when erasing was pending; fErase is TRUE
    // only when it was pending and the procedure returned 0.
    paint->fErase = erase && CallProc(hwnd, WM_ERASEBKGND, 0, 0) == 0 ? TRUE : FALSE;
    return TRUE;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    // Only checks its arguments, since BeginPaint already emptied the update area.
    return paint != nullptr && IsWindow(hwnd) ? TRUE : FALSE;
}

namespace {

// Whether the calling thread may present these pixels to the window, and the part of the
// window they can cover, in device pixels.
bool PresentableArea(HWND hwnd, const PixelView& pixels, bool needLayered, CRect* area) {
    if (!IsPresentable(pixels)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    WindowSystem& ws = WindowSystem::Get();
    std::lock_guard guard(ws.lock);
    const WindowRecord* w = ws.Find(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // Only the owner thread may present; layered presentation also needs WS_EX_LAYERED.
    if (w->queue.get() != ThreadQueue::CurrentIfAny() ||
        (needLayered && (w->exStyle & WS_EX_LAYERED) == 0)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    const CRect client = ws.ToDevice(w->ClientRect());
    // Pixels beyond the buffer's size or outside the client area are never presented.
    area->IntersectRect(client, CRect(0, 0, pixels.width, pixels.height));
    return true;
}

// The device pixels a logical update rectangle touches.
CRect DeviceUpdate(const RECT& update) {
    const double s = WindowSystem::Get().scale.load();
    if (s == 1.0) {
        return update;
    }
    // Rounds outward, so a partly covered device pixel is included: at scale 1.5, (1,1,3,3)
    // becomes (1,1,5,5).
    return CRect(static_cast<int>(std::floor(update.left * s)),
                 static_cast<int>(std::floor(update.top * s)),
                 static_cast<int>(std::ceil(update.right * s)),
                 static_cast<int>(std::ceil(update.bottom * s)));
}

}  // namespace

BOOL PresentWindow(HWND hwnd, const PixelView& pixels, const RECT& update) {
    CRect area;
    if (!PresentableArea(hwnd, pixels, false, &area)) {
        return FALSE;
    }
    // Nothing reaches the backend when the update misses the presentable area, yet the call
    // succeeds.
    if (area.IntersectRect(area, DeviceUpdate(update))) {
        GetWindowBackend().Present(hwnd, pixels, area, false);
    }
    return TRUE;
}

BOOL UpdateLayeredWindow(HWND hwnd, const PixelView& pixels) {
    CRect area;
    if (!PresentableArea(hwnd, pixels, true, &area)) {
        return FALSE;
    }
    // Layered windows present the whole area rather than an update rectangle.
    if (!area.IsRectEmpty()) {
        GetWindowBackend().Present(hwnd, pixels, area, true);
    }
    return TRUE;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
    WindowSystem& ws = WindowSystem::Get();
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.Find(hwnd);
        if (w == nullptr || (w->exStyle & WS_EX_LAYERED) == 0) {
            SetLastError(w == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        w->layerKey = key;
        w->layerAlpha = alpha;
        // Only LWA_ALPHA and LWA_COLORKEY are kept.
        w->layerFlags = flags & (LWA_ALPHA | LWA_COLORKEY);
    }
    // The backend call runs on the window's owner thread, after ws.lock is released.
    RunOnOwnerThread(hwnd, [=] {
        WindowSystem::Get().Backend().SetNativeLayeredAttributes(
            hwnd, key, alpha, flags & (LWA_ALPHA | LWA_COLORKEY));
    });
    return TRUE;
}

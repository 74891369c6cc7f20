// Creating and destroying windows.
#include <algorithm>

#include "lumoui/win/window_system.h"

using namespace LumoUI;
using namespace LumoUI::detail;

namespace {

// Parent is filled only for child windows and owner only for top-level ones; the rectangle stays
// logical and the caller converts it.
NativeWindowInfo NativeInfoOf(const WindowRecord& w) {
    NativeWindowInfo info;
    info.hwnd = w.hwnd;
    info.parent = w.IsChild() ? w.parent : nullptr;
    info.owner = w.IsChild() ? nullptr : w.owner;
    info.style = w.style;
    info.exStyle = w.exStyle;
    info.rect = w.rect;
    info.className = w.className;
    info.title = w.text;
    return info;
}

// Removes a window whose final message has been handled: timers, queued messages, paint
// state, capture, focus, tracking and the display's window.
void FreeWindow(HWND hwnd) {
    WindowSystem& ws = WindowSystem::Get();
    // The record is moved out of the map and destroyed at return, after every lock is released.
    std::unique_ptr<WindowRecord> record;
    bool releasedCapture = false;
    {
        std::lock_guard guard(ws.lock);
        auto it = ws.windows.find(hwnd);
        if (it == ws.windows.end()) {
            return;
        }
        record = std::move(it->second);
        ws.windows.erase(it);
        // A child is removed from its parent's children; anything else, including a child whose
        // parent record is gone, from topLevels.
        std::vector<HWND>& siblings = record->IsChild() && ws.Find(record->parent)
                                          ? ws.Find(record->parent)->children
                                          : ws.topLevels;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
        for (auto& [other, w] : ws.windows) {
            if (w->owner == hwnd) {
                w->owner = nullptr;  // owned windows of other threads outlive their owner
            }
        }
        // Read before the handles below are cleared, so the backend can still be told that capture
        // ended.
        releasedCapture = ws.capture == hwnd;
        for (HWND* h : {&ws.active, &ws.focus, &ws.capture, &ws.pointerWindow, &ws.tracking.hwnd,
                        &ws.lastPress.hwnd, &ws.drag.hwnd}) {
            if (*h == hwnd) {
                *h = nullptr;
            }
        }
        // The queue lock is taken inside ws.lock; the window's timers, posted messages and pending
        // paints are dropped so none reaches a freed handle.
        ThreadQueue& q = *record->queue;
        std::lock_guard queueGuard(q.lock);
        q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(),
                                      [&](const TimerEntry& t) { return t.hwnd == hwnd; }),
                       q.timers.end());
        q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(),
                                      [&](const QueuedMessage& m) { return m.msg.hwnd == hwnd; }),
                       q.posted.end());
        q.dirty.erase(std::remove(q.dirty.begin(), q.dirty.end(), hwnd), q.dirty.end());
    }
    // Backend calls come after the locks are released, as the backend contract requires; capture
    // is released before the native window goes.
    if (releasedCapture) {
        ws.Backend().SetPointerCapture(nullptr);
    }
    ws.Backend().DestroyNativeWindow(hwnd);
}

// Returns a copy so the recursions below can walk it while window procedures create or destroy
// windows.
std::vector<HWND> ChildrenOf(HWND hwnd) {
    WindowSystem& ws = WindowSystem::Get();
    std::lock_guard guard(ws.lock);
    const WindowRecord* w = ws.Find(hwnd);
    return w == nullptr ? std::vector<HWND>() : w->children;
}

// WM_DESTROY goes to a window before its children.
void SendDestroy(HWND hwnd) {
    CallProc(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(hwnd)) {
        SendDestroy(child);
    }
}

// WM_NCDESTROY goes to the children first; each window is freed after its own.
void SendFinal(HWND hwnd) {
    for (HWND child : ChildrenOf(hwnd)) {
        SendFinal(child);
    }
    CallProc(hwnd, WM_NCDESTROY, 0, 0);
    FreeWindow(hwnd);
}

// Sets the flag on the whole subtree, so a DestroyWindow on any descendant during the teardown
// returns TRUE at once.
void MarkDestroying(WindowSystem& ws, WindowRecord& w) {
    w.destroying = true;
    for (HWND child : w.children) {
        if (WindowRecord* c = ws.Find(child)) {
            MarkDestroying(ws, *c);
        }
    }
}

}  // namespace

HWND CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param) {
    // The calling thread's queue becomes the window's queue, so only this thread may later destroy
    // it.
    std::shared_ptr<ThreadQueue> queue = ThreadQueue::CurrentShared();
    WindowSystem& ws = WindowSystem::Get();
    WindowBackend& backend = ws.Backend();
    if (className == nullptr || IS_INTRESOURCE(className)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    EnsureSystemClasses();
    const bool visible = (style & WS_VISIBLE) != 0;
    HWND hwnd = nullptr;
    NativeWindowInfo info;
    std::vector<HWND> stack;
    {
        std::lock_guard guard(ws.lock);
        auto cls = ws.classes.find(LowerCase(className));
        if (cls == ws.classes.end()) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        // The desktop as parent means a top-level window without owner.
        if (parent == GetDesktopWindow()) {
            parent = nullptr;
        }
        WindowRecord* parentRecord = ws.Find(parent);
        if (parent != nullptr && parentRecord == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        const bool child = (style & WS_CHILD) != 0;
        if (child && parentRecord == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto w = std::make_unique<WindowRecord>();
        hwnd = reinterpret_cast<HWND>(ws.nextHandle);
        ws.nextHandle += 4;
        w->hwnd = hwnd;
        w->queue = queue;
        w->className = cls->second.name;
        w->classStyle = cls->second.style;
        w->classCursor = cls->second.cursor;
        w->proc = cls->second.proc;
        w->instance = instance;
        w->text = title != nullptr ? title : L"";
        // Visible, minimized and maximized bits are stripped: the window starts hidden and is
        // shown at the end only when WS_VISIBLE was passed.
        w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
        w->exStyle = exStyle;
        if (child) {
            w->parent = parent;
            // For a child the menu argument carries the control ID.
            w->id = reinterpret_cast<LONG_PTR>(menu);
        } else {
            w->owner = parent != nullptr ? ws.RootOf(parent) : nullptr;
            // Owned windows stay above their owner, so those of a topmost one are topmost.
            const WindowRecord* owner = ws.Find(w->owner);
            if (owner != nullptr && (owner->exStyle & WS_EX_TOPMOST) != 0) {
                w->exStyle |= WS_EX_TOPMOST;
            }
        }
        // CW_USEDEFAULT for x puts a top-level window at the work area's top-left and a child at
        // 0, ignoring y as well; CW_USEDEFAULT for width gives 0 by 0, ignoring height. So x = 10
        // with y = CW_USEDEFAULT gives top work.top, or 0 for a child. Negative sizes become 0.
        const CRect work = ws.ToLogical(backend.WorkArea());
        const int left = x == CW_USEDEFAULT ? (child ? 0 : work.left) : x;
        const int top = y == CW_USEDEFAULT || x == CW_USEDEFAULT ? (child ? 0 : work.top) : y;
        const int cx = width == CW_USEDEFAULT ? 0 : std::max(0, width);
        const int cy = width == CW_USEDEFAULT || height == CW_USEDEFAULT ? 0 : std::max(0, height);
        w->rect = CRect(left, top, left + cx, top + cy);
        w->normalRect = w->rect;
        WindowRecord& record = *w;
        ws.windows.emplace(hwnd, std::move(w));
        if (child) {
            // New windows go to the front of their list, keeping the top window first; top-level
            // ones are then placed by RestackLocked.
            parentRecord->children.insert(parentRecord->children.begin(), hwnd);
        } else {
            ws.topLevels.insert(ws.topLevels.begin(), hwnd);
            ws.RestackLocked(record, HWND_TOP);
        }
        info = NativeInfoOf(record);
        // The sibling order is copied under the lock so the backend can be called afterwards
        // without it.
        stack = ws.StackOf(info.parent);
    }
    {
        NativeWindowInfo native = info;
        // The backend gets device pixels; the record keeps logical ones.
        native.rect = ws.ToDevice(info.rect);
        backend.CreateNativeWindow(native);
    }
    backend.RestackNativeWindows(info.parent, stack);

    CREATESTRUCTW cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.x = info.rect.left;
    cs.y = info.rect.top;
    cs.cx = info.rect.Width();
    cs.cy = info.rect.Height();
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    const LPARAM csParam = reinterpret_cast<LPARAM>(&cs);

    // Only top-level windows are asked for size limits, built from the logical work area and
    // screen.
    if (info.parent == nullptr) {
        const CRect work = ws.LogicalWorkArea();
        const CRect screen = ws.LogicalScreenRect();
        MINMAXINFO limits;
        limits.ptMaxSize = CPoint(work.Width(), work.Height());
        limits.ptMaxPosition = work.TopLeft();
        limits.ptMaxTrackSize = CPoint(screen.Width(), screen.Height());
        CallProc(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    }
    // A refused WM_NCCREATE skips WM_DESTROY: SendFinal sends only WM_NCDESTROY and frees the
    // window.
    if (!CallProc(hwnd, WM_NCCREATE, 0, csParam)) {
        SendFinal(hwnd);
        return nullptr;
    }
    RECT client = info.rect;
    CallProc(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    // A WM_CREATE result of -1 takes the full DestroyWindow path, WM_DESTROY included.
    if (CallProc(hwnd, WM_CREATE, 0, csParam) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) {
        return nullptr;  // the window destroyed itself while being created
    }
    // WM_SIZE and WM_MOVE carry the creation rectangle in logical pixels, even if the window moved
    // during WM_CREATE.
    CallProc(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(info.rect.Width(), info.rect.Height()));
    CallProc(hwnd, WM_MOVE, 0, MAKELPARAM(info.rect.left, info.rect.top));
    if (visible) {
        ShowWindowNow(hwnd, SW_SHOW);
    }
    // Showing can run window procedures that destroy the window, hence the last check.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Only the creating thread may destroy a window; other threads get ERROR_ACCESS_DENIED.
BOOL DestroyWindow(HWND hwnd) {
    WindowSystem& ws = WindowSystem::Get();
    std::vector<HWND> owned;
    bool visible = false;
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.Find(hwnd);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (w->queue.get() != ThreadQueue::CurrentIfAny()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (w->destroying) {
            return TRUE;  // already on its way (DestroyWindow from inside WM_DESTROY)
        }
        MarkDestroying(ws, *w);
        visible = (w->style & WS_VISIBLE) != 0;
        // Only owned top-level windows of the same thread are destroyed with this one; those of
        // other threads survive and lose their owner in FreeWindow.
        for (HWND top : ws.topLevels) {
            const WindowRecord* o = ws.Find(top);
            if (o != nullptr && o->owner == hwnd && o->queue == w->queue) {
                owned.push_back(top);
            }
        }
    }
    // A visible window is hidden, without activating another, before any WM_DESTROY is sent.
    if (visible) {
        SetWindowPosNow(hwnd, nullptr, 0, 0, 0, 0,
                        SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (HWND o : owned) {
        DestroyWindow(o);
    }
    // Every window of the tree gets WM_DESTROY before any of them gets WM_NCDESTROY.
    SendDestroy(hwnd);
    SendFinal(hwnd);
    return TRUE;
}

// The desktop window counts as a window though it has no record.
BOOL IsWindow(HWND hwnd) {
    if (hwnd == GetDesktopWindow()) {
        return TRUE;
    }
    WindowSystem& ws = WindowSystem::Get();
    std::lock_guard guard(ws.lock);
    return ws.Find(hwnd) != nullptr;
}

// A window's text, long values and properties.
#include <algorithm>

#include "lumoui/win/window_system.h"

using namespace LumoUI;
using namespace LumoUI::detail;

namespace {

// Runs on the window's owner thread and reads the style only then, so several quick changes reach
// the backend as the latest values; a window already gone is skipped. The backend is called after
// ws.lock is released, as the backend contract requires.
void NotifyStyle(HWND hwnd) {
    RunOnOwnerThread(hwnd, [hwnd] {
        WindowSystem& ws = WindowSystem::Get();
        DWORD style = 0;
        DWORD exStyle = 0;
        {
            std::lock_guard guard(ws.lock);
            const WindowRecord* w = ws.Find(hwnd);
            if (w == nullptr) {
                return;
            }
            style = w->style;
            exStyle = w->exStyle;
        }
        ws.Backend().SetNativeStyle(hwnd, style, exStyle);
    });
}

}  // namespace

// A null text counts as empty. An unchanged text returns TRUE without touching the backend;
// otherwise the title is copied into a task for the owner thread, which passes it to the backend
// outside the lock.
BOOL SetWindowTextW(HWND hwnd, const wchar_t* text) {
    WindowSystem& ws = WindowSystem::Get();
    CString title = text != nullptr ? text : L"";
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.Find(hwnd);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (w->text == title) {
            return TRUE;
        }
        w->text = title;
    }
    RunOnOwnerThread(hwnd,
                     [hwnd, title] { WindowSystem::Get().Backend().SetNativeTitle(hwnd, title); });
    return TRUE;
}

namespace LumoUI::detail {

// Changes the stored text only; unlike SetWindowTextW, the backend's title is left as it was.
void StoreWindowText(HWND hwnd, const CString& text) {
    WithWindow(hwnd, 0, [&](WindowSystem&, WindowRecord& w) {
        w.text = text;
        return 0;
    });
}

// Returns a copy, so the text stays valid after the lock is released.
CString ReadWindowText(HWND hwnd) {
    return WithWindow(hwnd, CString(), [](WindowSystem&, const WindowRecord& w) { return w.text; });
}

}  // namespace LumoUI::detail

// The buffer is emptied first, so a caller gets an empty string even when the window is unknown.
int GetWindowTextW(HWND hwnd, wchar_t* buffer, int maxCount) {
    if (buffer != nullptr && maxCount > 0) {
        buffer[0] = 0;
    }
    return WithWindow(hwnd, 0, [&](WindowSystem&, const WindowRecord& w) {
        return CopyText(w.text, buffer, maxCount);
    });
}

// The length is in wchar_t units, without a terminator.
int GetWindowTextLengthW(HWND hwnd) {
    return WithWindow(hwnd, 0, [](WindowSystem&, const WindowRecord& w) {
        return static_cast<int>(w.text.size());
    });
}

// Any other index sets ERROR_INVALID_PARAMETER and returns 0, which a caller tells from a stored 0
// only by the error.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    WindowSystem& ws = WindowSystem::Get();
    std::lock_guard guard(ws.lock);
    const WindowRecord* w = ws.Find(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        case GWLP_HWNDPARENT:
            // A child reports its parent, a top-level window its owner.
            return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
        case GWLP_ID:
            return w->id;
        case GWL_STYLE:
            return static_cast<LONG_PTR>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(w->exStyle);
        case GWLP_USERDATA:
            return w->userData;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
    }
}

// Five indices are writable; GWLP_HINSTANCE and GWLP_HWNDPARENT can be read but fall to the
// default case here. The backend learns of a style change only after the lock is released.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    WindowSystem& ws = WindowSystem::Get();
    LONG_PTR previous = 0;
    bool styleChanged = false;
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.Find(hwnd);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        switch (index) {
            case GWLP_WNDPROC:
                previous = reinterpret_cast<LONG_PTR>(w->proc);
                // A zero procedure leaves the current one in place, while the old one is still
                // returned.
                if (value != 0) {
                    w->proc = reinterpret_cast<WNDPROC>(value);
                }
                break;
            case GWLP_ID:
                previous = w->id;
                w->id = value;
                break;
            case GWLP_USERDATA:
                previous = w->userData;
                w->userData = value;
                break;
            case GWL_STYLE:
                // As in Win32, the visible and disabled bits change with the style, but
                // nothing is shown, hidden or repainted by it.
                previous = static_cast<LONG_PTR>(w->style);
                w->style = static_cast<DWORD>(value);
                styleChanged = previous != value;
                break;
            case GWL_EXSTYLE:
                previous = static_cast<LONG_PTR>(w->exStyle);
                w->exStyle = static_cast<DWORD>(value);
                styleChanged = previous != value;
                break;
            default:
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
        }
    }
    if (styleChanged) {
        NotifyStyle(hwnd);
    }
    return previous;
}

LONG GetWindowLongW(HWND hwnd, int index) {
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

// Style values are widened through DWORD so the high bit does not sign-extend: WS_POPUP,
// 0x80000000, arrives as a negative LONG but is passed on as 0x80000000, the same number the
// stored DWORD gives back, so the change test compares like with like.
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    const DWORD bits = static_cast<DWORD>(value);
    const LONG_PTR wide = index == GWL_STYLE || index == GWL_EXSTYLE ? static_cast<LONG_PTR>(bits)
                                                                     : static_cast<LONG_PTR>(value);
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, wide));
}

// Names compare without regard to case; an existing name has its data replaced in place, a new
// name is appended.
BOOL SetPropW(HWND hwnd, const wchar_t* name, HANDLE data) {
    if (name == nullptr || IS_INTRESOURCE(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithWindow(hwnd, FALSE, [&](WindowSystem&, WindowRecord& w) {
        for (auto& [key, value] : w.props) {
            if (EqualsIgnoringCase(key, name)) {
                value = data;
                return TRUE;
            }
        }
        w.props.emplace_back(name, data);
        return TRUE;
    });
}

// A property stored with null data looks the same as a missing one.
HANDLE GetPropW(HWND hwnd, const wchar_t* name) {
    if (name == nullptr || IS_INTRESOURCE(name)) {
        return nullptr;
    }
    return WithWindow(hwnd, HANDLE{}, [&](WindowSystem&, const WindowRecord& w) {
        for (const auto& [key, value] : w.props) {
            if (EqualsIgnoringCase(key, name)) {
                return value;
            }
        }
        return HANDLE{};
    });
}

// Returns the removed data, or null when no property has that name.
HANDLE RemovePropW(HWND hwnd, const wchar_t* name) {
    if (name == nullptr || IS_INTRESOURCE(name)) {
        return nullptr;
    }
    return WithWindow(hwnd, HANDLE{}, [&](WindowSystem&, WindowRecord& w) {
        auto it = std::find_if(w.props.begin(), w.props.end(),
                               [&](const auto& p) { return EqualsIgnoringCase(p.first, name); });
        if (it == w.props.end()) {
            return HANDLE{};
        }
        HANDLE value = it->second;
        w.props.erase(it);
        return value;
    });
}

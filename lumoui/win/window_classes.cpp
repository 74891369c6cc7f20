// Window classes: registration and look-up.
#include "lumoui/win/edit/edit_window.h"
#include "lumoui/win/window_system.h"

using namespace LumoUI::detail;

namespace LumoUI::detail {

// call_once registers the built-in Edit class the first time a class is looked up or a window
// created. If the program registered a class of that name first, this registration fails and the
// program's class stays.
void EnsureSystemClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW edit;
        edit.style = CS_DBLCLKS;
        edit.lpfnWndProc = &LumoUI::EditWindowProc;
        edit.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
        edit.lpszClassName = L"Edit";
        RegisterClassExW(&edit);
    });
}

}  // namespace LumoUI::detail

// Class names are stored lower-cased as keys, so Edit and EDIT are the same class and a second
// registration fails with ERROR_CLASS_ALREADY_EXISTS. The atom follows the class count: when two
// classes exist, the new one makes three and gets 0xC003.
ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName) ||
        wc->lpszClassName[0] == 0 || wc->lpfnWndProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowSystem& ws = WindowSystem::Get();
    std::lock_guard guard(ws.lock);
    const CString key = LowerCase(wc->lpszClassName);
    if (ws.classes.count(key) != 0) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    ClassRecord& c = ws.classes[key];
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.cursor = wc->hCursor;
    c.instance = wc->hInstance;
    // Atoms are small non-zero numbers, one per class.
    return static_cast<ATOM>(0xC000 + (ws.classes.size() & 0x3FFF));
}

// The instance handle is ignored, since classes are found by name alone. A class is kept while any
// window still uses it, compared by lower-cased name.
BOOL UnregisterClassW(const wchar_t* className, HINSTANCE) {
    if (className == nullptr || IS_INTRESOURCE(className)) {
        return FALSE;
    }
    WindowSystem& ws = WindowSystem::Get();
    std::lock_guard guard(ws.lock);
    const CString key = LowerCase(className);
    auto it = ws.classes.find(key);
    if (it == ws.classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    for (const auto& [hwnd, w] : ws.windows) {
        if (LowerCase(w->className) == key) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    }
    ws.classes.erase(it);
    return TRUE;
}

// The struct is zeroed first, so fields the registry does not keep, such as the menu name and
// extra byte counts, come back zero.
BOOL GetClassInfoExW(HINSTANCE, const wchar_t* className, WNDCLASSEXW* wc) {
    if (className == nullptr || IS_INTRESOURCE(className) || wc == nullptr) {
        return FALSE;
    }
    EnsureSystemClasses();
    WindowSystem& ws = WindowSystem::Get();
    std::lock_guard guard(ws.lock);
    auto it = ws.classes.find(LowerCase(className));
    if (it == ws.classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *wc = WNDCLASSEXW{};
    wc->style = it->second.style;
    wc->lpfnWndProc = it->second.proc;
    wc->hCursor = it->second.cursor;
    wc->hInstance = it->second.instance;
    // The name stays valid while the class is registered.
    wc->lpszClassName = it->second.name.c_str();
    return TRUE;
}

// Gives the class name as it was registered, not the lower-cased key.
int GetClassNameW(HWND hwnd, wchar_t* buffer, int maxCount) {
    return WithWindow(hwnd, 0, [&](WindowSystem&, const WindowRecord& w) {
        return CopyText(w.className, buffer, maxCount);
    });
}

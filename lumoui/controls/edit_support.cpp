/*
 * Helpers for edit windows over a dialog. Placement and styles all turn on IsLayered: over a
 * layered dialog the edit window becomes a pop-up placed in screen pixels; otherwise it is a
 * child.
 */
#include "lumoui/controls/edit_support.h"

#include <algorithm>
#include <cmath>

#include "lumoui/core/paint_manager.h"
#include "lumoui/win/win_api.h"

namespace LumoUI::edit_support {

bool IsLayered(const PaintManager* manager) {
    if (manager == nullptr) {
        return false;
    }
    // Either the manager's own flag or WS_EX_LAYERED on the paint window is enough. A null manager
    // counts as not layered.
    const HWND dialog = manager->GetPaintWnd();
    return manager->IsLayered() || (GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

CRect Placement(const PaintManager* manager, CRect client) {
    if (IsLayered(manager)) {
        POINT origin(0, 0);
        // With the client origin at (100, 200) on screen, (10, 10, 60, 30) becomes (110, 210, 160,
        // 230).
        ClientToScreen(manager->GetPaintWnd(), &origin);
        client.OffsetRect(origin);
    }
    return client;
}

DWORD WindowStyle(const PaintManager* manager, DWORD editStyles) {
    return (IsLayered(manager) ? WS_POPUP | WS_VISIBLE : WS_CHILD) | editStyles;
}

DWORD WindowExStyle(const PaintManager* manager) {
    return IsLayered(manager) ? WS_EX_TOOLWINDOW : 0;
}

Font EmFont(const CString& face, int size, int style) {
    return Font(face, static_cast<float>(size > 0 ? size : 1), style);
}

Font CellFont(const CString& face, int height, int style) {
    // The em that gives a line of `height` pixels, from the face's own proportions.
    const Font probe(face, 100.0f, style);
    // A 100-pixel probe gives the face's line-to-em ratio. If its line is 120, a 24-pixel height
    // needs an em of 24 * 100 / 120 = 20.
    const float line = probe.GetHeight();
    // A zero line height falls back to 0.85 of the height, and the result is at least 1.
    const float em = line > 0 ? static_cast<float>(height) * 100.0f / line : height * 0.85f;
    return Font(face, std::max(1.0f, std::round(em)), style);
}

void Hide(HWND edit, HWND dialog) {
    if (!IsWindow(edit)) {
        return;
    }
    // The focus moves to the dialog first so it does not stay on a hidden window.
    if (GetFocus() == edit && IsWindow(dialog)) {
        SetFocus(dialog);
    }
    ShowWindow(edit, SW_HIDE);
}

}  // namespace LumoUI::edit_support

// What the toolkit's two edit windows (CEditWnd, CEditWindow) share: where on a dialog they
// go, the font they use, and handing the keyboard focus back when they hide.
#pragma once

#include "lumoui/base/cstring.h"
#include "lumoui/base/geometry.h"
#include "lumoui/gfx/font.h"
#include "lumoui/win/win_types.h"

namespace LumoUI {

class PaintManager;

namespace edit_support {

// Whether the dialog is presented with per-pixel alpha: its edit windows are pop-ups then.
bool IsLayered(const PaintManager* manager);

// `client` (the dialog's client pixels) where the edit window goes: unchanged for a child
// window, on the screen for a pop-up over a layered dialog.
CRect Placement(const PaintManager* manager, CRect client);

// Styles of an edit window of the dialog: WS_CHILD, or WS_POPUP | WS_VISIBLE over a layered
// dialog, with `editStyles`; the extended styles keep a pop-up off the taskbar.
DWORD WindowStyle(const PaintManager* manager, DWORD editStyles);
DWORD WindowExStyle(const PaintManager* manager);

// A font with `face` whose em is `size` pixels (a GDI height of -size).
Font EmFont(const CString& face, int size, int style);
// A font with `face` whose line is `height` pixels high (a positive GDI height).
Font CellFont(const CString& face, int height, int style);

// Hides the edit window; when it has the keyboard focus, the dialog gets it first.
void Hide(HWND edit, HWND dialog);

}  // namespace edit_support
}  // namespace LumoUI

// The system "Edit" window class: single- and multi-line text entry with a caret, selection
// by mouse and keys, one step of undo, the clipboard keys, horizontal (single-line) and
// vertical (multi-line) scrolling, and the EM_* messages and EN_* notifications of edit
// windows. The class exists in every process that uses the window system; windows of classes
// that superclass it (GetClassInfoExW(nullptr, L"Edit", ...)) pass on what they do not handle.
//
// Styles: ES_MULTILINE (Enter starts a line; lines wrap at the window's width unless
// ES_AUTOHSCROLL is set too), ES_PASSWORD (each character shown as the password character,
// and no copying out), ES_NUMBER (digits only, typed or pasted), ES_READONLY, ES_CENTER and
// ES_RIGHT. Text of single-line windows holds no control characters; lines of multi-line text
// are separated by '\n'.
//
// Colours: before painting, the window sends its parent (its owner when it is a pop-up)
// WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC when it is read-only or disabled, with wParam a
// LumoUI::DeviceContext* whose text colour the parent may set and lParam the edit window; a
// brush returned (CreateSolidBrush) fills the background, else the system colours are used.
// Fonts: WM_SETFONT with a const LumoUI::Font*.
//
// Notifications go to the parent (owner) as WM_COMMAND with MAKEWPARAM(id, code) and the edit
// window in lParam: EN_SETFOCUS, EN_KILLFOCUS, EN_UPDATE and EN_CHANGE after each change of
// the text by the user, by EM_REPLACESEL or by WM_SETTEXT (single-line), EN_MAXTEXT when
// input was cut at the limit.
#pragma once

#include "lumoui/base/lumoui_export.h"
#include "lumoui/win/win_types.h"

namespace LumoUI {

// The window procedure of the "Edit" class.
LUMOUI_API LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The caret of an edit window stops blinking (and stays shown) after this long without input,
// so that a focused field does not keep the program awake.
constexpr UINT kEditBlinkIdleMs = 10000;
// The timer of the caret's blinking.
constexpr UINT_PTR kEditBlinkTimer = 0xE0B1;

// The default password character.
constexpr wchar_t kEditPasswordChar = 0x25CF;

}  // namespace LumoUI

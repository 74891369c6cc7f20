// The clipboard in the manner of the Win32 calls, with Unicode text (CF_UNICODETEXT: a
// null-terminated wchar_t string in a memory block of GlobalAlloc). One process-wide
// clipboard: the display backend offers what this process puts there to other programs (on
// X11 the CLIPBOARD selection) and reads what another program put there; the headless backend
// keeps it inside the process.
//
//     if (OpenClipboard(hwnd)) {
//         EmptyClipboard();
//         SetClipboardData(CF_UNICODETEXT, block);  // the clipboard owns the block now
//         CloseClipboard();
//     }
//
// SetClipboardText and GetClipboardText do the same in one call.
#pragma once

#include "lumoui/base/cstring.h"
#include "lumoui/base/lumoui_export.h"
#include "lumoui/win/win_types.h"

constexpr UINT CF_UNICODETEXT = 13;

// Opens the clipboard for the calling thread (for `owner`, which may be none); false while
// another thread has it open.
LUMOUI_API BOOL OpenClipboard(HWND owner);
LUMOUI_API BOOL CloseClipboard();
// Drops the contents and makes the opener's window the owner; the clipboard must be open.
LUMOUI_API BOOL EmptyClipboard();
// Puts a block in a format (CF_UNICODETEXT only) and takes it over; the block on success,
// none (and the block still the caller's) when the clipboard is not open or the format or
// block is not taken.
LUMOUI_API HGLOBAL SetClipboardData(UINT format, HGLOBAL data);
// The block of a format, owned by the clipboard and valid until it is closed; none when the
// format is missing or another program did not answer in time.
LUMOUI_API HGLOBAL GetClipboardData(UINT format);
LUMOUI_API BOOL IsClipboardFormatAvailable(UINT format);
LUMOUI_API HWND GetClipboardOwner();

namespace LumoUI {

// How long a read of another program's clipboard may take.
constexpr unsigned kClipboardReadTimeoutMs = 1000;

// Replaces the clipboard's contents with `text`; false when it cannot be opened.
LUMOUI_API bool SetClipboardText(HWND owner, const CString& text);
// The clipboard's text; false when there is none or it cannot be read.
LUMOUI_API bool GetClipboardText(HWND owner, CString* text);

// Posts `message` to `window` each time the text this process put on the clipboard is fetched,
// by another program or by this one; a window of none stops it. One window at a time.
LUMOUI_API void NotifyClipboardFetches(HWND window, UINT message);
// For the display backend: another program fetched the text this process put there.
LUMOUI_API void ClipboardTextFetched();

}  // namespace LumoUI

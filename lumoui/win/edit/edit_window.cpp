// The "Edit" window class: messages, keys, mouse and notifications. Layout and painting are
// in edit_view.cpp.
#include "lumoui/win/edit/edit_window.h"

#include <algorithm>
#include <memory>

#include "lumoui/win/clipboard.h"
#include "lumoui/win/edit/edit_view.h"
#include "lumoui/win/win_api.h"
#include "lumoui/win/window_system.h"

namespace LumoUI {

namespace {

// The view is stored in a window property under this name from WM_NCCREATE until WM_NCDESTROY.
constexpr const wchar_t* kStateProperty = L"LumoEditState";

EditView* ViewOf(HWND hwnd) {
    return static_cast<EditView*>(GetPropW(hwnd, kStateProperty));
}

bool KeyHeld(int vk) {
    // GetKeyState sets the high bit, making the SHORT negative, while the key is down.
    return GetKeyState(vk) < 0;
}

void Notify(HWND hwnd, UINT code) {
    const HWND parent = GetParent(hwnd);
    if (parent == nullptr) {
        return;
    }
    // WM_COMMAND carries the control ID in the low word and the notification code in the high
    // word.
    const auto id = static_cast<int>(GetWindowLongPtrW(hwnd, GWLP_ID));
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, static_cast<int>(code)),
                 reinterpret_cast<LPARAM>(hwnd));
}

// After a change of the text: the window's text, the modified flag, a repaint and the
// notifications. The window may be gone once the notifications return.
void AfterChange(HWND hwnd, EditView& view, bool cut) {
    // The text is stored before the notifications, so a parent reading it in EN_CHANGE sees the
    // new value.
    detail::StoreWindowText(hwnd, view.buffer.Text());
    view.modified = true;
    view.Changed();
    Notify(hwnd, EN_UPDATE);
    // Each later step checks IsWindow, since a parent handler may destroy the window and free
    // `view`. `view` is not touched after the first Notify.
    if (cut && IsWindow(hwnd)) {
        Notify(hwnd, EN_MAXTEXT);
    }
    if (IsWindow(hwnd)) {
        Notify(hwnd, EN_CHANGE);
    }
}

// Inserts text as the user types or pastes it; false when nothing changed.
bool InsertText(HWND hwnd, EditView& view, const CString& text, bool typing) {
    if (view.IsReadOnly()) {
        return false;
    }
    // The previous text is kept to detect an insertion that changed nothing.
    const CString before = view.buffer.Text();
    const int selStart = view.buffer.SelectionStart();
    const int selEnd = view.buffer.SelectionEnd();
    const EditBuffer::Insert result = view.buffer.ReplaceSelection(text, typing);
    if (result == EditBuffer::Insert::kRefused) {
        return false;
    }
    // Nothing changed and nothing was selected, for example typing into a full field, which still
    // gets EN_MAXTEXT. A replaced selection always goes through AfterChange because the caret
    // moved.
    if (view.buffer.Text() == before && selStart == selEnd) {
        if (result == EditBuffer::Insert::kCut) {
            Notify(hwnd, EN_MAXTEXT);
        }
        return false;
    }
    AfterChange(hwnd, view, result == EditBuffer::Insert::kCut);
    return true;
}

bool DeleteText(HWND hwnd, EditView& view, bool forward) {
    if (view.IsReadOnly()) {
        return false;
    }
    // Both return false at the text's edges, and then no notification is sent.
    const bool done = forward ? view.buffer.DeleteForward() : view.buffer.DeleteBackward();
    if (done) {
        AfterChange(hwnd, view, false);
    }
    return done;
}

void Copy(HWND hwnd, const EditView& view) {
    // Password fields never copy. An empty selection leaves the clipboard unchanged.
    if (view.IsPassword() || !view.buffer.HasSelection()) {
        return;
    }
    SetClipboardText(hwnd, view.buffer.SelectedText());
}

void Paste(HWND hwnd, EditView& view) {
    if (view.IsReadOnly()) {
        return;
    }
    CString text;
    // Pasted text passes the same cleaning, limit and number checks. typing is false, so each
    // paste takes its own undo snapshot.
    if (GetClipboardText(hwnd, &text)) {
        InsertText(hwnd, view, text, false);
    }
}

void Undo(HWND hwnd, EditView& view) {
    if (!view.IsReadOnly() && view.buffer.Undo()) {
        AfterChange(hwnd, view, false);
    }
}

// The caret moved without a change of the text.
void Moved(EditView& view, bool keepColumn = false) {
    if (!keepColumn) {
        // Any move other than Up, Down, PageUp or PageDown drops the kept column, so the next
        // vertical move measures from the new caret.
        view.preferredX = -1;
    }
    view.CaretMoved();
}

LRESULT OnKeyDown(HWND hwnd, EditView& view, UINT vk) {
    const bool shift = KeyHeld(VK_SHIFT);
    // Ctrl together with Alt, as AltGr is reported, does not count as Ctrl.
    const bool ctrl = KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU);
    EditBuffer& b = view.buffer;
    view.Woke();
    switch (vk) {
        case VK_LEFT:
        case VK_RIGHT: {
            const bool left = vk == VK_LEFT;
            int to = b.Caret();
            if (ctrl) {
                to = left ? b.WordLeft(to) : b.WordRight(to);
            } else if (b.HasSelection() && !shift) {
                to = left ? b.SelectionStart() : b.SelectionEnd();
            } else {
                // MoveCaret clamps, so Left at 0 stays at 0.
                to += left ? -1 : 1;
            }
            b.MoveCaret(to, shift);
            Moved(view);
            return 0;
        }
        case VK_HOME:
        case VK_END: {
            const bool home = vk == VK_HOME;
            int to = home ? 0 : b.Length();
            if (!ctrl && b.IsMultiLine()) {
                // Without Ctrl, a multi-line window uses the ends of the visual, possibly wrapped,
                // row.
                to = home ? view.RowStart(b.Caret()) : view.RowEnd(b.Caret());
            }
            b.MoveCaret(to, shift);
            Moved(view);
            return 0;
        }
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: {
            if (!b.IsMultiLine()) {
                return 0;
            }
            // One row of context stays, so 10 visible rows page by 9.
            const int page = std::max(1, view.VisibleRows() - 1);
            const int rows = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : vk == VK_PRIOR ? -page : page;
            b.MoveCaret(view.IndexRowsAway(b.Caret(), rows), shift);
            // The kept column survives, so repeated Up and Down return to it after passing shorter
            // rows.
            Moved(view, true);
            return 0;
        }
        case VK_DELETE:
            if (shift && !ctrl) {
                // With no selection Copy does nothing and the character after the caret is
                // deleted.
                Copy(hwnd, view);  // Shift+Delete cuts
            }
            DeleteText(hwnd, view, true);
            return 0;
        case VK_BACK:
            DeleteText(hwnd, view, false);
            return 0;
        case VK_INSERT:
            if (ctrl && !shift) {
                Copy(hwnd, view);
            } else if (shift && !ctrl) {
                Paste(hwnd, view);
            }
            return 0;
        case VK_RETURN:
            // Ctrl+Enter and Enter in a single-line window insert nothing.
            if (b.IsMultiLine() && !ctrl) {
                InsertText(hwnd, view, L"\n", false);
            }
            return 0;
        default:
            break;
    }
    // The remaining keys matter only as Ctrl shortcuts; plain characters arrive as WM_CHAR.
    if (!ctrl) {
        return 0;
    }
    switch (vk) {
        case 'A':
            // Select puts the caret at the end.
            b.Select(0, b.Length());
            Moved(view);
            break;
        case 'C':
            Copy(hwnd, view);
            break;
        case 'X':
            if (!view.IsPassword() && b.HasSelection() && !view.IsReadOnly()) {
                Copy(hwnd, view);
                DeleteText(hwnd, view, true);
            }
            break;
        case 'V':
            Paste(hwnd, view);
            break;
        case 'Z':
            Undo(hwnd, view);
            break;
        default:
            break;
    }
    return 0;
}

LRESULT OnChar(HWND hwnd, EditView& view, wchar_t c) {
    // Control characters come from keys handled as key-downs (Backspace, Enter, Ctrl+letter).
    if (c < 0x20 || c == 0x7F) {
        return 0;
    }
    view.Woke();
    // typing is true, so consecutive typed characters share one undo step.
    InsertText(hwnd, view, CString(1, c), true);
    return 0;
}

void OnButtonDown(HWND hwnd, EditView& view, LPARAM lParam, bool doubleClick) {
    // Focus comes first so that WM_SETFOCUS sets `focused` before the click. Its handlers may
    // destroy the window, hence the IsWindow check.
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);
    }
    if (!IsWindow(hwnd)) {
        return;
    }
    view.Woke();
    const int at = view.IndexAtPoint(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    EditBuffer& b = view.buffer;
    // A double click selects the run under the pointer and keeps it as the anchor for dragging by
    // words.
    if (doubleClick) {
        int start = 0;
        int end = 0;
        b.WordAt(at, start, end);
        b.Select(start, end);
        view.wordAnchorStart = start;
        view.wordAnchorEnd = end;
        view.selectingWords = true;
    } else {
        // Shift+click extends from the existing anchor.
        b.MoveCaret(at, KeyHeld(VK_SHIFT));
        view.selectingWords = false;
    }
    view.selecting = true;
    // Capture keeps mouse moves coming while the pointer leaves the window.
    SetCapture(hwnd);
    Moved(view);
}

void OnMouseMove(HWND hwnd, EditView& view, LPARAM lParam) {
    if (!view.selecting || GetCapture() != hwnd) {
        return;
    }
    const int at = view.IndexAtPoint(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    EditBuffer& b = view.buffer;
    if (view.selectingWords) {
        int start = 0;
        int end = 0;
        b.WordAt(at, start, end);
        // For example, with anchor word 4..7, a pointer in word 10..13 selects 4..13. A pointer in
        // word 0..3 selects from 7 back to 0, with the caret at 0.
        if (at < view.wordAnchorStart) {
            b.Select(view.wordAnchorEnd, start);
        } else {
            b.Select(view.wordAnchorStart, std::max(end, view.wordAnchorEnd));
        }
    } else {
        b.MoveCaret(at, true);
    }
    Moved(view);
}

LRESULT GetSel(const EditView& view, WPARAM wParam, LPARAM lParam) {
    const int start = view.buffer.SelectionStart();
    const int end = view.buffer.SelectionEnd();
    if (auto* out = reinterpret_cast<DWORD*>(wParam)) {
        *out = static_cast<DWORD>(start);
    }
    if (auto* out = reinterpret_cast<DWORD*>(lParam)) {
        *out = static_cast<DWORD>(end);
    }
    // The packed result caps each value at 0xFFFF; the pointers receive full values.
    return MAKELRESULT(std::min(start, 0xFFFF), std::min(end, 0xFFFF));
}

void SetSel(EditView& view, WPARAM wParam, LPARAM lParam) {
    // Going through intptr_t brings a -1 sent as WPARAM back as -1.
    const auto start = static_cast<int>(static_cast<intptr_t>(wParam));
    const auto end = static_cast<int>(lParam);
    EditBuffer& b = view.buffer;
    if (start == -1) {
        b.MoveCaret(b.Caret(), false);  // no selection; the caret stays
    } else {
        // A negative end (or one past the text) selects to the end; the caret goes to the end
        // given.
        const int last = end < 0 ? b.Length() : end;
        // A negative start means the text's end, and Select clamps an end past the text. For
        // example, (0,-1) selects all, and (5,2) selects 2..5 with the caret at 2.
        b.Select(start < 0 ? b.Length() : start, last);
    }
    Moved(view);
}

void SetStyleBit(HWND hwnd, DWORD bit, bool on) {
    const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    const DWORD changed = on ? (style | bit) : (style & ~bit);
    // The style is written only when the bit actually changes.
    if (changed != style) {
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(changed));
    }
}

LRESULT OnCreate(HWND hwnd, LPARAM lParam) {
    auto view = std::make_unique<EditView>(hwnd);
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    const auto style = static_cast<DWORD>(create != nullptr ? create->style : 0);
    view->buffer.SetMultiLine((style & ES_MULTILINE) != 0);
    view->buffer.SetText(create != nullptr && create->lpszName != nullptr ? create->lpszName : L"");
    // The property now owns the view; WM_NCDESTROY frees it.
    SetPropW(hwnd, kStateProperty, view.release());
    EditView* made = ViewOf(hwnd);
    // The cleaned text is stored, so the first SyncWithWindow finds window and buffer equal.
    detail::StoreWindowText(hwnd, made->buffer.Text());
    return 0;
}

}  // namespace

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // OnCreate returns 0, so creation proceeds.
        return OnCreate(hwnd, lParam) == 0 ? TRUE : FALSE;
    }
    EditView* view = ViewOf(hwnd);
    // Messages arriving before WM_NCCREATE or after the property is removed go to the default
    // procedure.
    if (view == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        KillTimer(hwnd, kEditBlinkTimer);
        RemovePropW(hwnd, kStateProperty);
        // The view is freed when this scope ends, after the timer and property are gone.
        std::unique_ptr<EditView> gone(view);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // Picks up style bits and text set through SetWindowTextW before this message is handled.
    view->SyncWithWindow();
    EditBuffer& b = view->buffer;
    switch (message) {
        case WM_PAINT:
            view->Paint();
            return 0;
        case WM_ERASEBKGND:
            // Paint fills the whole client area itself.
            return 1;
        case WM_SIZE:
        case WM_ENABLE:
        case WM_SETFONT:
            if (message == WM_SETFONT) {
                view->SetFont(reinterpret_cast<const Font*>(wParam));
            }
            view->Relayout();
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(view->FontInUse());
        case WM_SETFOCUS:
            view->focused = true;
            view->Woke();
            // Scrolls to the caret and repaints with the caret showing.
            view->CaretMoved();
            Notify(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            view->focused = false;
            view->StopBlinking();
            // Repaints because the caret and selection are drawn only while focused.
            InvalidateRect(hwnd, nullptr, FALSE);
            Notify(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_TIMER:
            if (wParam == kEditBlinkTimer) {
                view->Blink();
                return 0;
            }
            return DefWindowProcW(hwnd, message, wParam, lParam);
        case WM_KEYDOWN:
            return OnKeyDown(hwnd, *view, static_cast<UINT>(wParam));
        case WM_CHAR:
            return OnChar(hwnd, *view, static_cast<wchar_t>(wParam));
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            OnButtonDown(hwnd, *view, lParam, message == WM_LBUTTONDBLCLK);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(hwnd, *view, lParam);
            return 0;
        case WM_LBUTTONUP:
            view->selecting = false;
            if (GetCapture() == hwnd) {
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            view->selecting = false;
            return 0;
        case WM_SETTEXT: {
            const auto* text = reinterpret_cast<const wchar_t*>(lParam);
            // SetText also clears undo and puts the caret at the start.
            b.SetText(text != nullptr ? text : L"");
            detail::StoreWindowText(hwnd, b.Text());
            view->modified = false;
            view->scrollX = 0;
            view->firstRow = 0;
            view->Changed();
            // A multi-line window does not report text set by its program.
            if (!b.IsMultiLine()) {
                Notify(hwnd, EN_UPDATE);
                if (IsWindow(hwnd)) {
                    Notify(hwnd, EN_CHANGE);
                }
            }
            return TRUE;
        }
        case WM_GETTEXT:
            return detail::CopyText(b.Text(), reinterpret_cast<wchar_t*>(lParam),
                                    static_cast<int>(wParam));
        case WM_GETTEXTLENGTH:
            return b.Length();
        case WM_CUT:
            if (!view->IsPassword() && b.HasSelection() && !view->IsReadOnly()) {
                Copy(hwnd, *view);
                DeleteText(hwnd, *view, true);
            }
            return 0;
        case WM_COPY:
            Copy(hwnd, *view);
            return 0;
        case WM_PASTE:
            Paste(hwnd, *view);
            return 0;
        case WM_CLEAR:
            // Unlike the Delete key, WM_CLEAR deletes only a selection.
            if (b.HasSelection()) {
                DeleteText(hwnd, *view, true);
            }
            return 0;
        case WM_UNDO:
        case EM_UNDO:
            Undo(hwnd, *view);
            // Undo leaves CanUndo true, so this reports TRUE whenever an undo step exists.
            return b.CanUndo() ? TRUE : FALSE;
        case EM_CANUNDO:
            return b.CanUndo() ? TRUE : FALSE;
        case EM_EMPTYUNDOBUFFER:
            b.EmptyUndo();
            return 0;
        case EM_GETSEL:
            return GetSel(*view, wParam, lParam);
        case EM_SETSEL:
            SetSel(*view, wParam, lParam);
            return 0;
        case EM_REPLACESEL: {
            const auto* text = reinterpret_cast<const wchar_t*>(lParam);
            const EditBuffer::Insert result = b.ReplaceSelection(text != nullptr ? text : L"");
            if (result != EditBuffer::Insert::kRefused) {
                // FALSE clears the snapshot ReplaceSelection just saved, so the change cannot be
                // undone.
                if (wParam == FALSE) {
                    b.EmptyUndo();
                }
                AfterChange(hwnd, *view, result == EditBuffer::Insert::kCut);
            }
            return 0;
        }
        case EM_LIMITTEXT:
            // Capping before the int cast keeps large WPARAM values from turning negative; 0
            // becomes kMaxLimit in SetLimit.
            b.SetLimit(static_cast<int>(std::min<WPARAM>(wParam, EditBuffer::kMaxLimit)));
            return 0;
        case EM_GETLIMITTEXT:
            return b.Limit();
        case EM_SETREADONLY:
            SetStyleBit(hwnd, ES_READONLY, wParam != 0);
            InvalidateRect(hwnd, nullptr, FALSE);
            return TRUE;
        case EM_SETPASSWORDCHAR:
            view->passwordChar = static_cast<wchar_t>(wParam);
            // A zero character also clears ES_PASSWORD. Relayout follows because the masked text
            // has different widths.
            SetStyleBit(hwnd, ES_PASSWORD, wParam != 0);
            view->Relayout();
            return 0;
        case EM_GETPASSWORDCHAR:
            return view->IsPassword() ? view->passwordChar : 0;
        case EM_SETMODIFY:
            view->modified = wParam != 0;
            return 0;
        case EM_GETMODIFY:
            return view->modified ? TRUE : FALSE;
        case EM_SETMARGINS:
            if ((wParam & EC_LEFTMARGIN) != 0) {
                // The left margin comes in the low word and the right margin in the high word.
                view->marginLeft = LOWORD(static_cast<uintptr_t>(lParam));
            }
            if ((wParam & EC_RIGHTMARGIN) != 0) {
                view->marginRight = HIWORD(static_cast<uintptr_t>(lParam));
            }
            view->Relayout();
            return 0;
        case EM_GETMARGINS:
            return MAKELRESULT(view->marginLeft, view->marginRight);
        case EM_GETRECT:
            if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
                *rect = view->TextArea();
            }
            return 0;
        case EM_GETLINECOUNT:
            return view->RowCount();
        case EM_GETFIRSTVISIBLELINE:
            // A single-line window always reports 0.
            return b.IsMultiLine() ? view->firstRow : 0;
        case EM_SCROLLCARET:
            view->CaretMoved();
            return TRUE;
        case EM_POSFROMCHAR: {
            const CPoint at = view->PointOfIndex(static_cast<int>(wParam));
            return MAKELRESULT(at.x, at.y);
        }
        case EM_CHARFROMPOS: {
            const int index =
                view->IndexAtPoint(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            // Both the index and the row are capped at 0xFFFF to fit the packed result.
            return MAKELRESULT(std::min(index, 0xFFFF), std::min(view->RowOfIndex(index), 0xFFFF));
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace LumoUI

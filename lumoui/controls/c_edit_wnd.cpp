/*
 * Implements an MEdit's edit window. OnWindowMessage reports the end of the editing when the focus
 * leaves while the field still counts as focused, and drops typed characters when the field's
 * GetCharMessage is false. It toggles the blink flag on the blink timer and returns early from
 * WM_PRINT over a layered dialog. Changed text is copied into the field, and the window paints
 * with the field's colours unless the field has no edit background. Destroying the window hands
 * the deletion of this object to the field.
 */
#include "lumoui/controls/c_edit_wnd.h"

#include "lumoui/controls/edit_support.h"
#include "lumoui/controls/m_edit.h"
#include "lumoui/core/notifications.h"
#include "lumoui/gfx/device_context.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

CEditWnd::CEditWnd(MEdit* owner) : owner_(owner) {}

CEditWnd::~CEditWnd() {
    if (brush_ != nullptr) {
        ::DeleteObject(brush_);
    }
}

const wchar_t* CEditWnd::GetWindowClassName() const {
    return L"TalEditWindow";
}

const wchar_t* CEditWnd::GetSuperClassName() const {
    return L"Edit";
}

CString CEditWnd::GetText() const {
    CString text;
    GetWindowTextW(text);
    return text;
}

bool CEditWnd::DialogIsLayered() const {
    return edit_support::IsLayered(owner_->GetManager());
}

LRESULT CEditWnd::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_KILLFOCUS:
            // The focus went elsewhere while the field was being edited (not through the
            // field's own HideEdit, which clears its focused flag first).
            if (owner_->IsFocused()) {
                owner_->SendMessageW(MN_EDITEND, 0, 0);
            }
            break;
        case WM_CHAR:
            // Returning 0 swallows the character before the Edit class can insert it.
            if (!owner_->GetCharMessage()) {
                return 0;
            }
            break;
        case WM_TIMER:
            if (wparam == kBlinkTimer) {
                // Returning 0 keeps the blink timer from the base handler.
                blink_ = blink_ ? 0 : 1;
                InvalidateRect(CRect(), FALSE);
                return 0;
            }
            break;
        case WM_PRINT:
            if (DialogIsLayered()) {
                return 0;
            }
            break;
        case WM_COMMAND + OCM__BASE:
            if (HIWORD(wparam) == EN_CHANGE) {
                const CString text = GetText();
                // Text equal to the field's title makes no change and no notification.
                if (text != owner_->GetTitleEx()) {
                    owner_->SetEditText(text.c_str());
                    owner_->SendMessageW(MN_TEXTCHANGED, 0, 0);
                    owner_->UpdateControl(1, 0);
                }
            } else if (HIWORD(wparam) == EN_UPDATE) {
                ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
            }
            return 0;
        case WM_CTLCOLOREDIT + OCM__BASE:
        case WM_CTLCOLORSTATIC + OCM__BASE: {
            const COLORREF back = owner_->GetEditBKColor();
            // With no edit background the base handler answers, giving the system colours.
            // Otherwise the brush is built once from the first back colour seen.
            if (back == MEdit::kNoEditBack) {
                break;
            }
            if (brush_ == nullptr) {
                brush_ = ::CreateSolidBrush(back);
            }
            auto* dc = reinterpret_cast<HDC*>(wparam);
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(owner_->GetEditTextColor());
            return reinterpret_cast<LRESULT>(brush_);
        }
        default:
            break;
    }
    return MWindow::OnWindowMessage(msg, wparam, lparam);
}

// Nothing may use this object's members after the call below.
void CEditWnd::OnDestroyMessage(HWND) {
    // Deletes this object.
    owner_->OnEditWindowDestroyed();
}

}  // namespace LumoUI

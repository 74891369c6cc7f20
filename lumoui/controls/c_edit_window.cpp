/*
 * Implements the in-place editor that a list puts over a row. ShowEdit creates the window on first
 * use through Create, which builds it hidden under the owner's paint window with the owner's font
 * and 3-pixel margins; on later uses it only moves it. ShowEdit then applies the current settings,
 * loads the text and takes the focus. OnWindowMessage turns Enter and Escape into the owner losing
 * the focus, copies each text change into the owner's title with MN_TEXTCHANGED, and answers the
 * reflected colour messages with a lazily made brush of the background colour, which SetColors
 * drops.
 */
#include "lumoui/controls/c_edit_window.h"

#include "lumoui/controls/edit_support.h"
#include "lumoui/core/m_control_font.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/gfx/device_context.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

CEditWindow::CEditWindow(MControlFont* owner) : owner_(owner) {}

CEditWindow::~CEditWindow() {
    // The slot is cleared first so the owner no longer points at this editor while its window is
    // being destroyed.
    if (slot_ != nullptr) {
        *slot_ = nullptr;
    }
    DestroyWindow();
    if (brush_ != nullptr) {
        ::DeleteObject(brush_);
    }
}

const wchar_t* CEditWindow::GetWindowClassName() const {
    return L"TalEditWindow";
}

const wchar_t* CEditWindow::GetSuperClassName() const {
    return L"Edit";
}

void CEditWindow::SetColors(COLORREF back, COLORREF text) {
    back_ = back;
    text_ = text;
    // The brush is dropped rather than recoloured; the next colour message builds one from the new
    // back colour. Without a window there is nothing to repaint yet.
    if (brush_ != nullptr) {
        ::DeleteObject(brush_);
        brush_ = nullptr;
    }
    if (GetSafeHwnd() != nullptr) {
        ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
    }
}

CString CEditWindow::GetEditText() const {
    CString text;
    GetWindowTextW(text);
    return text;
}

bool CEditWindow::IsEditVisible() const {
    return GetSafeHwnd() != nullptr && ::IsWindowVisible(GetSafeHwnd());
}

LRESULT CEditWindow::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_KEYDOWN:
            // Returning 0 keeps Enter and Escape from the base window procedure.
            if (wparam == VK_RETURN) {
                owner_->SetControlFocus(0);  // the owner commits
                return 0;
            }
            if (wparam == VK_ESCAPE) {
                // The text as it was: the owner finds nothing to commit.
                SendMessageW(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(original_.c_str()));
                owner_->SetControlFocus(0);
                return 0;
            }
            break;
        // A notification reflected back from the parent. On EN_CHANGE the whole text becomes the
        // owner's title, and the owner is notified and redrawn.
        case WM_COMMAND + OCM__BASE:
            if (HIWORD(wparam) == EN_CHANGE) {
                const CString text = GetEditText();
                owner_->SetControlTitle(text.c_str());
                owner_->SendMessageW(MN_TEXTCHANGED, 0, 0);
                owner_->UpdateControl(1, 0);
            } else if (HIWORD(wparam) == EN_UPDATE) {
                ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
            }
            return 0;
        case WM_CTLCOLOREDIT + OCM__BASE:
        // A read-only edit asks through WM_CTLCOLORSTATIC rather than WM_CTLCOLOREDIT, so both get
        // the same colours. The brush is made once and reused until SetColors drops it.
        case WM_CTLCOLORSTATIC + OCM__BASE: {
            if (brush_ == nullptr) {
                brush_ = ::CreateSolidBrush(back_);
            }
            auto* dc = reinterpret_cast<HDC*>(wparam);
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(text_);
            return reinterpret_cast<LRESULT>(brush_);
        }
        default:
            break;
    }
    return MWindow::OnWindowMessage(msg, wparam, lparam);
}

bool CEditWindow::Create(CRect rect) {
    PaintManager* manager = owner_->GetManager();
    // Without a manager or a live paint window ShowEdit fails here.
    if (manager == nullptr || !::IsWindow(manager->GetPaintWnd())) {
        return false;
    }
    // Remembered so ShowEdit can show the window with SW_SHOW over a layered dialog and with
    // SW_SHOWNA, which does not activate it, otherwise.
    layered_ = edit_support::IsLayered(manager);
    // WS_VISIBLE is removed so the window stays hidden until ShowEdit has loaded its settings and
    // text.
    const HWND hwnd = MWindow::Create(
        manager->GetPaintWnd(), L"",
        edit_support::WindowStyle(manager, ES_AUTOHSCROLL) & ~WS_VISIBLE,
        edit_support::WindowExStyle(manager), edit_support::Placement(manager, rect));
    if (hwnd == nullptr) {
        return false;
    }
    // Only bold, italic and underline carry over from the owner's style; the size is the owner's
    // font width plus 6, so width 12 gives 18.
    const int style =
        owner_->GetFontStyle() & (FontStyleBold | FontStyleItalic | FontStyleUnderline);
    font_ = edit_support::CellFont(owner_->GetTextFont(), owner_->GetFontWidth() + 6, style);
    SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(&font_), FALSE);
    SendMessageW(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(3, 3));
    return true;
}

bool CEditWindow::ShowEdit(CRect rect, const CString& text) {
    // Default placement, for example with owner (100,40)-(300,70) and font width 14: left 106,
    // right 294, height 16, top 40 + (30 - 16) / 2 = 47, bottom 63.
    if (rect.IsRectEmpty()) {
        rect = owner_->GetRect();
        rect.DeflateRect(6, 0);
        const int height = owner_->GetFontWidth() + 2;
        rect.top = owner_->GetRect().top + (owner_->GetRect().Height() - height) / 2;
        rect.bottom = rect.top + height;
    }
    // A window destroyed elsewhere is created anew; a live one is only moved.
    if (GetSafeHwnd() == nullptr || !::IsWindow(GetSafeHwnd())) {
        if (!Create(rect)) {
            return false;
        }
    } else {
        MoveWindow(edit_support::Placement(owner_->GetManager(), rect));
    }
    // The settings as they are now.
    SendMessageW(EM_LIMITTEXT, static_cast<WPARAM>(limit_), 0);
    SendMessageW(EM_SETPASSWORDCHAR, password_ ? passwordChar_ : 0, 0);
    SendMessageW(EM_SETREADONLY, readOnly_ ? TRUE : FALSE, 0);
    ModifyStyle(numberOnly_ ? 0 : ES_NUMBER, numberOnly_ ? ES_NUMBER : 0);
    original_ = text;
    SendMessageW(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // An empty undo buffer keeps Ctrl+Z from bringing back text from an earlier editing session.
    SendMessageW(EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessageW(EM_SETSEL, text.size(), -1);
    ::ShowWindow(GetSafeHwnd(), layered_ ? SW_SHOW : SW_SHOWNA);
    ::SetFocus(GetSafeHwnd());
    return true;
}

void CEditWindow::HideEdit() {
    // With no manager, edit_support::Hide gets a null paint window.
    PaintManager* manager = owner_->GetManager();
    edit_support::Hide(GetSafeHwnd(), manager != nullptr ? manager->GetPaintWnd() : nullptr);
}

}  // namespace LumoUI

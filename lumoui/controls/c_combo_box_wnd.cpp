/*
 * Runs the drop-down as a layered pop-up holding one CComboBoxList. A choice from the list is
 * stored, and the window closes. OnDestroy then reports the choice and the close to the combo box,
 * and the object deletes itself after the window is gone.
 */
#include "lumoui/controls/c_combo_box_wnd.h"

#include "lumoui/core/notifications.h"

namespace LumoUI {

CComboBoxWnd::CComboBoxWnd(MObject* owner) : MPopupWnd(owner) {
    GetPaintManager().SetBackColor(RGB(9, 13, 19), RGB(16, 168, 253));
}

void CComboBoxWnd::SetListScrollImages(UINT vertical, UINT horizontal) {
    scrollVertical_ = vertical;
    scrollHorizontal_ = horizontal;
}

void CComboBoxWnd::InitUI(CRect client) {
    SetLayeredWindow(1);
    // These are set before the list is created, so the list's bars use these images.
    GetPaintManager().SetScrollResID(scrollVertical_, scrollHorizontal_);
    client.DeflateRect(kListInsetX, kListInsetY);
    list_ = dynamic_cast<CComboBoxList*>(
        GetPaintManager().CreateControl(this, L"CComboBoxList", kListId, client, L"", 1, 1));
}

LRESULT CComboBoxWnd::OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    if (id == kListId && code == MN_CLICKED && lparam == CComboBoxList::kChosen) {
        // Every message from the children gets 0; only the list's choice is acted on.
        chosen_ = static_cast<int>(wparam);
        CloseWindow();
    }
    return 0;
}

LRESULT CComboBoxWnd::OnNcActivate(BOOL active) {
    // Losing the activation with no choice made counts as a dismissal.
    if (!active && chosen_ < 0) {
        dismissed_ = true;
    }
    return MPopupWnd::OnNcActivate(active);
}

LRESULT CComboBoxWnd::OnDestroy() {
    // IsClosing turns true before either report is sent.
    closing_ = true;
    if (chosen_ >= 0) {
        SendMessageToParent(MN_CLICKED, static_cast<UINT>(chosen_), CComboBoxList::kChosen);
    }
    // The combo box may have let go of the window while it handled the choice.
    SendMessageToParent(kClosedCode, dismissed_ ? 1 : 0, 0);
    // Cleared after both reports, so nothing later reaches the combo box.
    owner_ = nullptr;
    return MPopupWnd::OnDestroy();
}

void CComboBoxWnd::PostNcDestroy() {
    // The object must have been made with new, and nothing may use it once the window is gone.
    delete this;
}

}  // namespace LumoUI

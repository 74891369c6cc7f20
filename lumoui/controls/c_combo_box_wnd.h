// The drop-down window of a combo box ("ComboWnd"): a pop-up holding the list of the combo's
// items (a CComboBoxList, identifier 88, inset 3 pixels across and 6 down). A row chosen
// closes the window; however it goes (a choice, Escape, a click elsewhere), it tells the combo
// box on its way out: first OnMessage(0, MN_CLICKED, row, 19) when a row was chosen, then code
// 22 (wparam 1 when it lost the activation). Both come while the window is being destroyed,
// never from inside the list's own input handling, so the combo's owner may do anything with
// the choice (even delete the combo box). The window deletes itself once it is gone.
#pragma once

#include "lumoui/controls/c_combo_box_list.h"
#include "lumoui/controls/m_popup_wnd.h"

namespace LumoUI {

class LUMOUI_API CComboBoxWnd : public MPopupWnd {
public:
    static constexpr UINT kListId = 88;
    // The code the combo box gets when the window goes.
    static constexpr UINT kClosedCode = 22;
    static constexpr int kListInsetX = 3;
    static constexpr int kListInsetY = 6;

    // `owner` is the combo box; the window's looks are the drop-down's own colours until
    // a background image is loaded.
    explicit CComboBoxWnd(MObject* owner);

    // Layered, with the list inside.
    void InitUI(CRect client) override;
    // The list's choice is kept for the combo box, and the window closes.
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    LRESULT OnNcActivate(BOOL active) override;
    // Tells the combo box (the choice, then code 22).
    LRESULT OnDestroy() override;
    void PostNcDestroy() override;

    // The images of the list's scroll bar (toolkit resources; 0: the skin files), for the
    // list made when the window is created.
    void SetListScrollImages(UINT vertical, UINT horizontal);
    CComboBoxList* GetList() const { return list_; }
    // True from the moment the window is being destroyed.
    bool IsClosing() const { return closing_; }

private:
    CComboBoxList* list_ = nullptr;
    UINT scrollVertical_ = 0;
    UINT scrollHorizontal_ = 0;
    int chosen_ = -1;
    bool dismissed_ = false;  // closing because it lost the activation
    bool closing_ = false;
};

}  // namespace LumoUI

// A colour swatch that acts as one of a group: pressing it checks it at once and unchecks the
// other visible, enabled swatches of its group among its siblings (MN_PRESSED, then
// MN_CLICKED on the release inside). A checked swatch shows its pressed look, a white
// outline; a swatch with a skin image shows the image instead of its colour, and one with
// the border flag a light frame around its colour.
//
//     auto* red = static_cast<CColorButton*>(
//         page->CreateControl(L"CColorButton", 301, CRect(20, 60, 50, 90), L"", 1, 1));
//     red->SetColor(RGB(255, 0, 0));
//     red->SetGroupName(L"IDC_LIGHT_STC_COLORS");
//     red->SetCheck(1);
#pragma once

#include "lumoui/base/colors.h"
#include "lumoui/controls/push_control.h"

namespace LumoUI {

class LUMOUI_API CColorButton : public PushControl {
public:
    static constexpr int kStates = 4;

    CColorButton(MObject* parent, UINT id, CRect rect, int visible, int enabled);

    const wchar_t* GetClassNameW() const override;  // "ColorButton"
    void DrawControl(HDC& dc, CRect clip) override;
    // A press inside checks the swatch and clears its group before MN_PRESSED.
    int OnControlLButtonDown(UINT flags, CPoint pt) override;

    // The colour (only its 24 colour bits are kept); a change rebuilds the looks.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return color_; }
    // An enabled swatch takes the check (checking clears its group); a disabled one keeps
    // its own. The check either way.
    int SetCheck(int check);
    int GetCheck() const { return check_; }
    // Sets the check and the state whatever the swatch's enabled flag, leaving the group
    // alone.
    void SetControlCheck(int check);
    // Unchecks the other visible, enabled swatches of the same group (names compared
    // exactly) among the siblings; 0 without a parent.
    int ResetGroupCheck();
    void SetGroupName(const wchar_t* name) { group_ = name != nullptr ? name : L""; }
    CString GetGroupName() const { return group_; }
    void SetVisibleBorder(bool on);
    bool IsVisibleBorder() const { return border_; }

private:
    // The slice shown: the pressed look while checked, else that of the state.
    int ShownSlice() const { return check_ ? 2 : state_; }

    COLORREF color_ = RGB(255, 255, 255);
    int check_ = 0;
    CString group_;
    bool border_ = false;
};

}  // namespace LumoUI

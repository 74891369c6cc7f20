// The key tip: a 190 x 100 window centred above a point (the middle of a key's top edge)
// showing three lines about the key: its name in grey, then two lines in white, the last one
// larger. KeyboardCtrl makes one on first use and moves, shows and hides it as keys are
// hovered:
//
//     tips.CreateTip(dialogWindow);                       // "KeyboardTip Window"
//     tips.SetAirBladderMsg(L"F1", L"Media", L"Play", anchor);
//     tips.ShowWindow(SW_SHOW);                           // never takes the activation
//
// Where there is no room above the point it goes below it; it stays inside the work area.
#pragma once

#include "lumoui/controls/layered_tip_window.h"

namespace LumoUI {

class LUMOUI_API CKeyboardTips : public LayeredTipWindow {
public:
    static constexpr int kWidth = 190;
    static constexpr int kHeight = 100;

    CKeyboardTips();

    // Makes the window owned by `owner` with the tip background "img_tip_bk.png".
    bool CreateTip(HWND owner);

    // Stores the lines and the anchor (screen) and, with a first line, moves the window over
    // the anchor and paints it at once. 0, and nothing done, when all of them are as they
    // were; 1 otherwise.
    int SetAirBladderMsg(const wchar_t* line1, const wchar_t* line2, const wchar_t* line3,
                         POINT anchor);
    // Moves and paints again for the stored lines and anchor.
    void AutoFit();

    const CString& GetLine(int index) const { return lines_[index]; }
    CPoint GetAnchor() const { return anchor_; }

private:
    void Paint();

    CString lines_[3];
    CPoint anchor_{-1, -1};
};

}  // namespace LumoUI

// A sensitivity stage swatch: a dot in the stage's colour and its value, in a frame (the
// skin strip of 4 frames as a nine-grid, or a plain outline) that lights up under the mouse.
// Stages with one group name act as radio buttons: pressing one checks it, unchecks the
// others among its siblings and notifies MN_PRESSED, then MN_CLICKED on the release inside.
#pragma once

#include "lumoui/base/colors.h"
#include "lumoui/controls/cached_text.h"
#include "lumoui/core/m_panel.h"

namespace LumoUI {

class LUMOUI_API DPIControl : public MPanel {
public:
    static constexpr int kDot = 12;
    static constexpr int kDotLeft = 8;
    static constexpr int kCorner = 6;

    DPIControl(MObject* parent, UINT id, CRect rect, int visible, int enabled);

    const wchar_t* GetClassNameW() const override;  // "DPIControl"
    void DrawControl(HDC& dc, CRect clip) override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;

    void SetColor(COLORREF color);  // its 24 colour bits
    COLORREF GetColor() const { return color_; }
    void SetDPIValue(int value);
    int GetDPIValue() const { return value_; }
    // An enabled stage takes the check (checking clears its group); the check.
    int SetCheck(int check);
    int GetCheck() const { return check_; }
    // Sets the check whatever the enabled flag, leaving the group alone.
    void SetControlCheck(int check);
    void SetGroupName(const wchar_t* name) { group_ = name != nullptr ? name : L""; }
    CString GetGroupName() const { return group_; }
    // Unchecks the other stages of the group among the siblings; 0 without a parent.
    int ResetGroupCheck();
    int GetState() const { return state_; }

private:
    void ShowState(int state);

    int state_ = 0;  // 0 normal, 1 hover, 2 pressed, 3 disabled
    COLORREF color_ = RGB(255, 0, 0);
    int value_ = 0;
    int check_ = 0;
    CString group_;
    CachedText text_;
};

}  // namespace LumoUI

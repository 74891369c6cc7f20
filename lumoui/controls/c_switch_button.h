// An on/off switch: one state strip for each position (normal, hover, pressed, disabled), shown
// at natural size at its left edge, vertically centred. A click, or Space while it has the
// focus, flips it and notifies MN_CLICKED with the new position as lparam.
#pragma once

#include "lumoui/controls/push_control.h"

namespace LumoUI {

class LUMOUI_API CSwitchButton : public PushControl {
public:
    CSwitchButton(MObject* parent, UINT id, CRect rect, int visible, int enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    int SetControlFocus(int focus) override;
    int OnControlKeyDown(UINT vk, UINT repeat, UINT modifier) override;

    // The strips of both positions (below the skin folder, from the window's image cache),
    // `count` frames each; 0 (nothing changed) without a paint manager or when either cannot
    // be loaded.
    int SetSwitchImage(const wchar_t* offPath, const wchar_t* onPath, int count);
    // Sets the position without notifying; the position.
    int SetCheck(int check);
    int GetCheck() const { return check_; }

protected:
    void OnClick() override;

private:
    void Flip();

    int check_ = 0;
    const Image* images_[2] = {nullptr, nullptr};  // owned by the window's image cache
    CSize frames_[2];
};

}  // namespace LumoUI

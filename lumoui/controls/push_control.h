// The input of a push button, shared by the buttons that press and click: state 0 normal,
// 1 hovered, 2 pressed, 3 disabled (also the frame of the state strip shown). A press inside
// notifies MN_PRESSED, a release inside after it MN_CLICKED; a release outside only drops the
// pressed look. The drawing is the derived button's.
#pragma once

#include <memory>

#include "lumoui/core/m_control_font.h"

namespace LumoUI {

class LUMOUI_API PushControl : public MControlFont {
public:
    PushControl(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                int enabled);

    // State 0 when enabled, 3 when disabled, repainted from the cache.
    void SetControlEnabled(int enabled) override;
    // Hover: state 1 with the hand cursor inside, 0 with the arrow outside (not while
    // pressed or disabled); 1 when the state changed.
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;
    // Only the accelerator key, when one is set, is handled (and does nothing else).
    int OnControlKeyDown(UINT vk, UINT repeat, UINT modifier) override;

    int GetState() const { return state_; }

protected:
    // After a mouse move changed the state.
    virtual void OnHoverChanged() {}
    // A release inside after a press: notifies MN_CLICKED (0, 0). Called last, so the
    // handler may delete the button.
    virtual void OnClick();
    // Sets the state and, when it changed, asks for the slice of the new state to be shown;
    // true when it changed.
    bool ShowState(int state);
    // Watches the control across a notification, whose handler may delete it.
    std::weak_ptr<int> Watch() const { return life_; }

    int state_ = 0;
    bool notifyPress_ = true;  // a press notifies MN_PRESSED

private:
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace LumoUI

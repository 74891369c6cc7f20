// What the check box and the radio button share: eight looks, kept side by side in the cached
// image and shown by the state, which is also the frame of the skin strip (8 frames):
// 0 unchecked normal, 1 hovered, 2 pressed, 3 disabled, 4-7 the same checked. The frame sits
// at the left edge, vertically centred, with the title after it.
#pragma once

#include <memory>

#include "lumoui/controls/cached_text.h"
#include "lumoui/core/m_control_font.h"

namespace LumoUI {

class LUMOUI_API CheckControl : public MControlFont {
public:
    static constexpr int kStates = 8;

    CheckControl(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                 int enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    // With a visible, enabled control: the focused flag (Space acts only while it is set)
    // and a repaint; 1. Otherwise 0.
    int SetControlFocus(int focus) override;
    // State 4 or 0 when enabled, 7 or 3 when disabled, by the check; repainted.
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;

    int GetCheck() const { return check_; }
    int GetState() const { return state_; }

protected:
    // A release inside after a press on the control: the check box toggles, the radio button
    // checks itself and its group; both notify MN_CLICKED.
    virtual void OnClicked() = 0;
    // Where and how the title is drawn in a slice of `width` x `height`.
    virtual void PlaceTitle(int width, int height, const Font& font, RectF* rect,
                            StringFormat* format);
    // Sets the state and asks for its slice when it changed; true when it changed.
    bool ShowState(int state);
    // True for the accelerator, or Space without a modifier while focused.
    bool IsToggleKey(UINT vk, UINT modifier) const;
    // Watches the control across a notification, whose handler may delete it.
    std::weak_ptr<int> Watch() const { return life_; }

    int state_ = 0;
    int check_ = 0;
    int pressed_ = 0;
    CachedText text_;

private:
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace LumoUI

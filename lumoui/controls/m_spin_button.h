// A number field (1 to 100 unless given another range) with an up and a down button at its right
// edge
// ("img_spin_up.png", "img_spin_down.png"). The buttons, the wheel and the Up and Down keys
// step the value; while the field has the focus, up to three typed digits replace it and
// Backspace removes the last one. Every change notifies MN_VALUECHANGED with the value as
// wparam.
#pragma once

#include "lumoui/controls/cached_text.h"
#include "lumoui/core/m_panel.h"

namespace LumoUI {

class CImageButton;

class LUMOUI_API MSpinButton : public MPanel {
public:
    static constexpr int kMinimum = 1;
    static constexpr int kMaximum = 100;
    static constexpr int kMaxDigits = 3;
    // The identifiers of the inner buttons (1 and 2 are the panel's scroll bars).
    static constexpr UINT kUpId = 3;
    static constexpr UINT kDownId = 4;

    MSpinButton(MObject* parent, UINT id, CRect rect, int visible, int enabled);

    // Adds the inner buttons with their images.
    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    void SetControlRect(CRect rect) override;
    int SetControlFocus(int focus) override;
    int OnControlKeyDown(UINT vk, UINT repeat, UINT modifier) override;
    int OnControlScroll(int kind, UINT direction, CPoint pt) override;
    // The inner buttons' clicks step the value; their other notifications stay inside.
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;

    // Sets the value (kept within the range) without notifying; the value.
    int SetValue(int value);
    int GetValue() const { return value_; }
    // Another range than 1 ... 100 (a reversed one is put in order); the value moves into
    // it without notifying.
    void SetRange(int minimum, int maximum);
    int GetMinimum() const { return minimum_; }
    int GetMaximum() const { return maximum_; }

private:
    // Sets the value within the range; notifies when it changed.
    void ChangeValue(int value);
    bool HasFocus() const;
    void PlaceButtons();

    int value_ = kMinimum;
    int minimum_ = kMinimum;
    int maximum_ = kMaximum;
    CString typed_;
    CImageButton* up_ = nullptr;
    CImageButton* down_ = nullptr;
    CachedText text_;
};

}  // namespace LumoUI

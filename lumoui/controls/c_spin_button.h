// A number field on the rich edit: the number is typed in the edit window (digits only, at
// most three) and stepped by the up and down buttons at its right edge ("img_spin_up.png",
// "img_spin_down.png"), the Up and Down keys and the wheel. The value stays within its range
// (1 to 100 unless given another); every change notifies MN_VALUECHANGED with the value as
// wparam. A typed number outside the range counts as the nearest end of it and is shown so
// when the field loses the focus.
#pragma once

#include "lumoui/controls/m_rich_edit.h"

namespace LumoUI {

class CImageButton;

class LUMOUI_API CSpinButton : public MRichEdit {
public:
    static constexpr int kMinimum = 1;
    static constexpr int kMaximum = 100;
    static constexpr int kMaxDigits = 3;
    static constexpr int kButtonWidth = 16;
    static constexpr int kFrameCorner = 4;
    // The identifiers of the inner buttons (1 and 2 are the panel's scroll bars).
    static constexpr UINT kUpId = 3;
    static constexpr UINT kDownId = 4;

    CSpinButton(MObject* parent, UINT id, CRect rect, int visible, int enabled);

    const wchar_t* GetClassNameW() const override;  // "CSpinButton"
    // Adds the inner buttons with their images.
    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    void SetControlRect(CRect rect) override;
    int OnControlScroll(int kind, UINT direction, CPoint pt) override;
    // Losing the toolkit's focus (a press elsewhere in the window) takes the keys from the
    // edit window too, and the field shows the value it took.
    int SetControlFocus(int focus) override;
    // The inner buttons' clicks step the value; their other notifications stay inside.
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    void OnTxNotify(UINT code) override;
    bool OnTxInput(UINT msg, WPARAM wparam) override;

    // Sets the value (kept within the range) without notifying; the value.
    int SetValue(int value);
    int GetValue() const { return value_; }
    // Another range (a reversed one is put in order); the value moves into it without
    // notifying.
    void SetRange(int minimum, int maximum);

protected:
    // The text area leaves room for the buttons.
    CRect TextArea() const override;
    // Single line, digits only, centred.
    DWORD EditStyles() const override;

private:
    // Sets the value within the range and notifies when it changed.
    void ChangeValue(int value);
    // The field shows the value.
    void ShowValue();
    void PlaceButtons();

    int value_ = kMinimum;
    int minimum_ = kMinimum;
    int maximum_ = kMaximum;
    CImageButton* up_ = nullptr;
    CImageButton* down_ = nullptr;
};

}  // namespace LumoUI

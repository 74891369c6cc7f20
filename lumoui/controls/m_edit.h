// The text field: a skinned frame (a four-state strip drawn as a nine-grid) that shows its
// text, or a grey tip while it is empty, and puts a real edit window (CEditWnd) over its text
// rectangle while the user types. An optional inner button sits at its right end.
//
// Notifications (OnBaseMessage to the parent, wparam and lparam 0): MN_PRESSED and
// MN_EDITBEGIN when a press starts the editing, MN_CLICKED on the release, MN_TEXTCHANGED for
// each change of the text, MN_EDITEND when the editing ends (the focus moved, or the text was
// read), MN_ITEMPRESSED and MN_BUTTONCLICKED for the inner button.
//
//     MEdit* count = static_cast<MEdit*>(dlg.CreateControl(L"MEdit", 214, rect, L"", 1, 1));
//     count->SetImage(L"img_edit.png", 4);
//     count->SetNumberOnly(1);
//     count->SetLimitText(4);
//     ... on MN_EDITEND: int n = std::stoi(count->GetEditText());
#pragma once

#include <memory>

#include "lumoui/core/m_control_font.h"
#include "lumoui/gfx/image.h"

namespace LumoUI {

class CEditWnd;

class LUMOUI_API MEdit : public MControlFont {
public:
    static constexpr COLORREF kDefaultEditBack = RGB(6, 24, 53);
    static constexpr COLORREF kNoEditBack = 0xFFFFFFFF;  // -1: the system colours
    static constexpr COLORREF kTipColor = RGB(128, 128, 128);
    static constexpr wchar_t kDefaultPasswordChar = 0x25CF;

    // `tip` is the hint shown while the text is empty; the text starts empty.
    MEdit(MObject* parent, UINT id, CRect rect, const wchar_t* tip, int visible, int enabled);
    ~MEdit() override;

    const wchar_t* GetClassNameW() const override;  // "MEdit"
    void DrawControl(HDC& dc, CRect clip) override;
    int SetControlFocus(int focus) override;
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(int enabled) override;
    // A hidden field ends its editing: no edit window stays over a control that is gone.
    void SetControlVisible(int visible) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;
    int OnControlKeyDown(UINT vk, UINT repeat, UINT modifier) override;
    // The window moved: an edit pop-up (over a layered window) moves along.
    void OnPositionChange() override;
    void SetControlTitle(const wchar_t* title) override;
    // Ends the editing first: reading the text takes what was typed.
    CString GetControlTitle() const override;

    // --- text ---
    // The live text of a shown edit window, else the title.
    CString GetEditText() const;
    // Stores the text as the title, without a repaint.
    void SetEditText(const wchar_t* text);
    CString GetTitleEx() const { return title_; }
    void SetTipInfo(const wchar_t* tip);
    const CString& GetTipInfo() const { return tip_; }

    // --- editing ---
    void ShowEdit();
    void HideEdit();
    // The edit window exists, is shown and has the keyboard focus.
    int IsEditFocused() const;
    CEditWnd* GetEditWindow() const { return editWnd_.get(); }
    // The edit window went away (destroyed with its window) or is replaced.
    void SetEditWindow(std::unique_ptr<CEditWnd> window);
    // Called by the edit window when its window is destroyed: the control drops it.
    void OnEditWindowDestroyed();

    // --- settings ---
    void EnablePassWord(int on) { password_ = on != 0 ? 1 : 0; }
    int IsPassWordMode() const { return password_; }
    void EnableMultLine(int on) { multiLine_ = on != 0 ? 1 : 0; }
    int IsMultLineMode() const { return multiLine_; }
    void SetReadOnly(int on) { readOnly_ = on != 0 ? 1 : 0; }
    int IsReadOnly() const { return readOnly_; }
    void SetNumberOnly(int on) { numberOnly_ = on != 0 ? 1 : 0; }
    int IsNumberOnly() const { return numberOnly_; }
    void EnableCharMessage(int on) { charMessage_ = on != 0 ? 1 : 0; }
    int GetCharMessage() const { return charMessage_; }
    void SetLimitText(int limit) { limit_ = limit; }
    int GetLimitText() const { return limit_; }
    void SetPassWordChar(wchar_t c) { passwordChar_ = c; }
    wchar_t GetPassWordChar() const { return passwordChar_; }
    void SetEditBKColor(COLORREF color) { editBack_ = color; }
    COLORREF GetEditBKColor() const { return editBack_; }
    // The text colour as a GDI colour.
    COLORREF GetEditTextColor() const;
    int GetState() const { return state_; }
    int GetButtonState() const { return buttonState_; }

    // --- inner button ---
    // A skin image (relative to the skin folder) of `count` frames; 0, and no inner button,
    // when it cannot be loaded.
    int SetIconImage(const wchar_t* skinRelativePath, int count);
    CRect GetIconRect() const { return iconRect_; }

    // --- geometry and font ---
    void SetTextRect(CRect rect);
    CRect GetTextRect() const { return textRect_; }
    // The text rectangle in window coordinates; recomputed when `recompute` is 1 or none is
    // stored (an explicit SetTextRect rectangle is kept).
    CRect CalcTextRect(int recompute);
    // Rebuilds the edit window's font from the control's face, size and style.
    void SetEditFont();
    void SetEditFont(const wchar_t* face, int size, int bold, int underline, int italic);
    const Font& GetDefaultFont();
    // The font of the edit window and of the drawn text.
    const Font& GetEditFont();

private:
    bool ShowingInnerButton() const { return icon_ != nullptr; }
    bool OverInnerButton(CPoint pt) const;
    void PlaceIcon();
    // The rectangle of the edit window: in the dialog's client pixels, or on the screen for
    // a layered dialog.
    CRect EditWindowRect();
    bool CreateEditWindow();
    void SetState(int state);

    CString tip_;
    int password_ = 0;
    int multiLine_ = 0;
    int readOnly_ = 0;
    int numberOnly_ = 0;
    int charMessage_ = 1;
    int limit_ = 120;
    wchar_t passwordChar_ = kDefaultPasswordChar;
    COLORREF editBack_ = kDefaultEditBack;
    Font editFont_;
    int state_ = 0;  // 0 normal, 1 hover, 2 editing, 3 disabled
    int frameCorner_ = 4;
    std::unique_ptr<Image> icon_;
    int iconWidth_ = 0;
    int iconHeight_ = 0;
    int iconCount_ = 4;
    CRect iconRect_;
    CRect textRect_;
    int textRectSet_ = 0;
    int textRectStored_ = 0;
    int buttonState_ = 0;  // 0 normal, 1 hover, 2 pressed
    std::unique_ptr<CEditWnd> editWnd_;
};

}  // namespace LumoUI

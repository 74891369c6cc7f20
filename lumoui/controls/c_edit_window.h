// The in-place editor of the lists: an edit window of class "TalEditWindow" (a superclass of
// the system "Edit" class) put over a row while it is edited. It has its own settings instead
// of an MEdit's. Enter ends the editing by taking the focus from the owner list, which then
// reads the text and commits; Escape puts the text back as it was first, so the list finds
// nothing to commit.
//
//     // In the list, when a rename starts:
//     if (!editor_) {
//         editor_ = std::make_unique<CEditWindow>(this);
//         editor_->SetLimitText(64);
//     }
//     editor_->ShowEdit(rowRect, row.text);
//     // ... in SetControlFocus(0): editor_->HideEdit(); then compare editor_->GetEditText()
//     // with the row's text and send MN_EDITEND when it changed.
#pragma once

#include "lumoui/base/colors.h"
#include "lumoui/core/m_window.h"
#include "lumoui/gfx/font.h"
#include "lumoui/win/win_types.h"

namespace LumoUI {

class MControlFont;

class LUMOUI_API CEditWindow : public MWindow {
public:
    static constexpr COLORREF kDefaultBack = RGB(16, 168, 253);
    static constexpr COLORREF kDefaultText = RGB(255, 255, 255);
    static constexpr int kDefaultLimit = 10;

    explicit CEditWindow(MControlFont* owner);
    // Destroys the window and clears the owner's slot.
    ~CEditWindow() override;

    const wchar_t* GetWindowClassName() const override;  // "TalEditWindow"
    const wchar_t* GetSuperClassName() const override;   // "Edit"
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

    // --- settings, used when the window is shown next ---
    void SetPassWord(int on) { password_ = on != 0 ? 1 : 0; }
    int IsPassWord() const { return password_; }
    void SetPassWordChar(wchar_t c) { passwordChar_ = c; }
    void SetReadOnly(int on) { readOnly_ = on != 0 ? 1 : 0; }
    int IsReadOnly() const { return readOnly_; }
    void SetNumberOnly(int on) { numberOnly_ = on != 0 ? 1 : 0; }
    int IsNumberOnly() const { return numberOnly_; }
    void SetLimitText(int limit) { limit_ = limit; }
    int GetLimitText() const { return limit_; }
    // Background and text colour, set together.
    void SetColors(COLORREF back, COLORREF text);
    COLORREF GetBackColor() const { return back_; }
    COLORREF GetTextColor() const { return text_; }
    // The slot of the owner that holds this editor; cleared when the editor is deleted.
    void SetOwnerSlot(CEditWindow** slot) { slot_ = slot; }
    MControlFont* GetOwner() const { return owner_; }

    // --- editing ---
    // Creates the window the first time (else moves it) over `rect` in the owner's window
    // client pixels (an empty rectangle: the owner's rectangle inset by 6 and centred at the
    // font's height), gives it `text` with the caret after the last character, shows it and
    // gives it the keyboard focus. False when the owner has no window.
    bool ShowEdit(CRect rect, const CString& text);
    // Hides the window, handing the keyboard focus back to the owner's window.
    void HideEdit();
    bool IsEditVisible() const;
    CString GetEditText() const;
    // The text the editing started with.
    const CString& GetOriginalText() const { return original_; }

private:
    bool Create(CRect rect);

    MControlFont* owner_;
    CEditWindow** slot_ = nullptr;
    int password_ = 0;
    wchar_t passwordChar_ = 0x25CF;
    int readOnly_ = 0;
    int numberOnly_ = 0;
    int limit_ = kDefaultLimit;
    COLORREF back_ = kDefaultBack;
    COLORREF text_ = kDefaultText;
    HBRUSH brush_ = nullptr;
    Font font_;
    CString original_;
    bool layered_ = false;
};

}  // namespace LumoUI

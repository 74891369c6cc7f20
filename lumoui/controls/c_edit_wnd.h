// The edit window of an MEdit: a window of class "TalEditWindow", a superclass of the system
// "Edit" class, that sits over the field's text rectangle while the user types. It keeps the
// field's title in step with the text, reports the end of the editing, and paints with the
// field's colours. A child of the dialog, or a pop-up over a layered dialog (where a child
// window could not be seen).
#pragma once

#include "lumoui/base/colors.h"
#include "lumoui/core/m_window.h"
#include "lumoui/win/win_types.h"

namespace LumoUI {

class MEdit;

class LUMOUI_API CEditWnd : public MWindow {
public:
    // Timer that toggles the blink flag.
    static constexpr UINT kBlinkTimer = 6553;

    explicit CEditWnd(MEdit* owner);
    ~CEditWnd() override;

    const wchar_t* GetWindowClassName() const override;  // "TalEditWindow"
    const wchar_t* GetSuperClassName() const override;   // "Edit"
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
    void OnDestroyMessage(HWND hwnd) override;

    MEdit* GetOwner() const { return owner_; }
    int IsShown() const { return shown_; }
    void SetShown(int shown) { shown_ = shown; }
    int GetBlink() const { return blink_; }
    CString GetText() const;

private:
    bool DialogIsLayered() const;

    MEdit* owner_;
    HBRUSH brush_ = nullptr;
    int shown_ = 0;
    int blink_ = 0;
};

}  // namespace LumoUI

// The program's message box: a caption, a message and one button (style 0: OK) or two (style
// 4: OK and Cancel), over the skin's prompt frame. Every page shows its notices and
// confirmations with it.
#pragma once

#include "lumoui/core/m_dialog.h"

inline constexpr int kMessageBoxOk = 0;
inline constexpr int kMessageBoxOkCancel = 4;

class CUIMessageBox : public LumoUI::MDialog {
public:
    static constexpr UINT kCaptionId = 31;
    static constexpr UINT kMessageId = 32;
    static constexpr UINT kFirstButtonId = 33;
    static constexpr UINT kSecondButtonId = 34;
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 200;

    CUIMessageBox(CString caption, CString message, int style);

    void InitUI(CRect client) override;
    int OnInitDialog() override;
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;

private:
    CString caption_;
    CString message_;
    int style_;
};

// Shows the message box over `parent` (titled "MessageBox") until a button or a close from
// outside ends it: 1 for the (left) OK button, 2 for the second button or a close.
UINT ShowMessageBox(const CString& message, HWND parent, const CString& caption, int style);

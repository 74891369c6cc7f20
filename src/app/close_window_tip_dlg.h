// The close-behaviour dialog: whether closing the main window hides it to the tray or ends the
// program. Its only effect is the stored setting "exit_mode" (1 hide, 2 exit).
#pragma once

#include "lumoui/core/m_dialog.h"

class CloseWindowTipDlg : public LumoUI::MDialog {
public:
    static constexpr UINT kTitleId = 30;
    static constexpr UINT kHideId = 31;
    static constexpr UINT kExitId = 32;
    static constexpr UINT kConfirmId = 33;
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 200;

    void InitUI(CRect client) override;
    int OnInitDialog() override;
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
};

// Runs the dialog (titled "CloseWindowTipDlg") centred over `parent` until it is confirmed or
// closed from outside.
UINT ShowCloseBehaviourDialog(HWND parent);

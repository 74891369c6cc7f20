// The wait dialog: a turning "loading" picture over the main window while the worker talks to
// the keyboard. The worker closes it when its command is done; one that opens after that
// closes itself at once, so it never outlives the work it waits for.
#pragma once

#include <functional>

#include "lumoui/core/m_dialog.h"

class WaitDlg : public LumoUI::MDialog {
public:
    static constexpr UINT kPictureId = 30;
    static constexpr int kSize = 102;

    // `workDone` tells whether the work waited for has ended already.
    explicit WaitDlg(std::function<bool()> workDone = {}) : workDone_(std::move(workDone)) {}

    void InitUI(CRect client) override;
    int OnInitDialog() override;

    // Creates the window (titled "WaitDlg") centred on `parent`'s window rectangle and runs it
    // until it is closed.
    UINT Run(HWND parent);

private:
    std::function<bool()> workDone_;
};

/*
 * Builds and runs the wait dialog: a layered, topmost window showing a GIF picture, centred on its
 * parent and run modally until it is closed.
 */
#include "app/wait_dlg.h"

#include "lumoui/core/c_gif_picture.h"
#include "lumoui/win/win_api.h"

namespace {

constexpr DWORD kDialogStyle = 0x96020000;

}  // namespace

void WaitDlg::InitUI(CRect client) {
    MDialog::InitUI(client);
    SetLayeredWindow(1);
    if (auto* picture = static_cast<LumoUI::CGifPicture*>(
            CreateControl(L"CGifPicture", kPictureId, CRect(1, 1, 101, 101), L"", 1, 1))) {
        picture->SetImage(L"loading.gif", 1);
        picture->SetRunState(1, 0);
        GetPaintManager().AddMTimer(picture);
    }
}

int WaitDlg::OnInitDialog() {
    const int result = MDialog::OnInitDialog();
    GetPaintManager().SetBackColor(0x333333, 0x333333);
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetMTimer(10);
    EnableWndDrag(1);
    // The close is posted, so it is handled once the modal loop runs.
    if (workDone_ && workDone_()) {
        PostMessageW(WM_CLOSE);
    }
    return result;
}

UINT WaitDlg::Run(HWND parent) {
    RECT owner{};
    ::GetWindowRect(parent, &owner);
    // A parent spanning x 100 to 900 gives left = 100 + (800 - 102) / 2 = 449.
    const int left = owner.left + (owner.right - owner.left - kSize) / 2;
    const int top = owner.top + (owner.bottom - owner.top - kSize) / 2;
    // The window is created hidden so that ShowModal first shows it; the result is 0 when creation
    // fails.
    if (Create(parent, L"WaitDlg", kDialogStyle & ~WS_VISIBLE, WS_EX_TOOLWINDOW,
               CRect(left, top, left + kSize, top + kSize)) == nullptr) {
        return 0;
    }
    return ShowModal(SW_SHOW);
}

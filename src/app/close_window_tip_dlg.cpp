/*
 * Builds and runs the modal dialog that asks what closing the main window does. InitUI creates the
 * title, two radio buttons in one group and the confirm button. OnInitDialog then sets the radios
 * from the stored exit_mode, and a click on confirm writes the choice back and ends the dialog
 * with DoOK. ShowCloseBehaviourDialog creates it hidden, centres it and then shows it modally.
 */
#include "app/close_window_tip_dlg.h"

#include "app/registry_settings.h"
#include "lumoui/controls/c_radio_button.h"
#include "lumoui/controls/m_button.h"
#include "lumoui/controls/m_text.h"
#include "lumoui/core/notifications.h"
#include "lumoui/win/win_api.h"
#include "pages/language_texts.h"

using LumoUI::CRadioButton;

namespace {

constexpr DWORD kDialogStyle = 0x96020000;
constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr const wchar_t* kExitModeValue = L"exit_mode";

// The control with that id as a radio button, or null when the control is not of that type.
CRadioButton* Radio(LumoUI::MDialog& dialog, UINT id) {
    return dynamic_cast<CRadioButton*>(dialog.GetControl(id));
}

}  // namespace

void CloseWindowTipDlg::InitUI(CRect client) {
    MDialog::InitUI(client);
    // Layered, so that the prompt frame's rounded corners show what lies beneath.
    SetLayeredWindow(1);
    const LanguageTexts& texts = LanguageTexts::Instance();
    const int w = client.Width();
    const int h = client.Height();
    // The title is 260 pixels wide, centred on w / 2.
    if (auto* title = static_cast<LumoUI::MText*>(
            CreateControl(L"MText", kTitleId, CRect(w / 2 - 130, 5, w / 2 + 130, 35),
                          texts.GetText(170).c_str(), 1, 0))) {
        title->SetAlignment(1);
        title->SetTextColor(kWhite);
    }
    // The exit option is named as the close button's tooltip names it.
    const std::pair<UINT, int> options[] = {{kHideId, 171}, {kExitId, 172}};
    // The radios are stacked 35 pixels apart from y 60: hide covers 60 to 90 and exit covers 95 to
    // 125.
    int top = 60;
    for (const auto& [id, text] : options) {
        if (auto* radio = static_cast<CRadioButton*>(
                CreateControl(L"CRadioButton", id, CRect(30, top, 355, top + 30),
                              texts.GetText(text).c_str(), 1, 1))) {
            radio->SetImage(L"btn_radiobox.png", 8);
            radio->SetGroupName(L"exit_mode");
            radio->SetTextColor(kWhite);
        }
        top += 35;
    }
    if (CRadioButton* hide = Radio(*this, kHideId)) {
        // Hide is the default here; OnInitDialog then replaces it with the stored setting.
        hide->SetCheck(1);
    }
    if (auto* confirm = static_cast<LumoUI::MButton*>(
            CreateControl(L"MButton", kConfirmId, CRect(w - 120, h - 50, w - 20, h - 20),
                          texts.GetText(22).c_str(), 1, 1))) {
        confirm->SetImage(L"btn_apply.png", 4);
        confirm->SetTextColor(kWhite);
    }
}

int CloseWindowTipDlg::OnInitDialog() {
    const int result = MDialog::OnInitDialog();
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // Only a stored 2 selects exit; any other value read keeps hide checked.
    const bool exits = ReadRegistryInt(kExitModeValue) == 2;
    if (CRadioButton* hide = Radio(*this, kHideId)) {
        hide->SetCheck(exits ? 0 : 1);
    }
    if (CRadioButton* exit = Radio(*this, kExitId)) {
        exit->SetCheck(exits ? 1 : 0);
    }
    return result;
}

LRESULT CloseWindowTipDlg::OnMessage(UINT id, UINT code, UINT, LPARAM) {
    if (code == MN_CLICKED && id == kConfirmId) {
        const CRadioButton* hide = Radio(*this, kHideId);
        // The choice is read from the hide radio alone: checked stores 1, and unchecked or missing
        // stores 2.
        WriteRegistryString(kExitModeValue, hide != nullptr && hide->GetCheck() != 0 ? L"1" : L"2");
        DoOK();
    }
    return 0;
}

UINT ShowCloseBehaviourDialog(HWND parent) {
    CloseWindowTipDlg dialog;
    dialog.LoadBKImage(L"bk_prompt.png");
    dialog.SetBackMode(LumoUI::BackModeFrame, 30);
    // WS_VISIBLE is masked out of the style so the window stays hidden until it is centred;
    // ShowModal shows it afterwards.
    if (dialog.Create(parent, L"CloseWindowTipDlg", kDialogStyle & ~WS_VISIBLE, 0,
                      CRect(0, 0, CloseWindowTipDlg::kWidth, CloseWindowTipDlg::kHeight)) ==
        nullptr) {
        // 0 is returned when the window could not be created.
        return 0;
    }
    dialog.CenterWindow();
    return dialog.ShowModal(SW_SHOW);
}

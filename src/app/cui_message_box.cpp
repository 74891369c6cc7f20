/*
 * Builds and runs the program's modal message box. ShowMessageBox creates a hidden CUIMessageBox
 * over the prompt background, centres it and runs it modally. InitUI lays out the caption, the
 * message and the buttons from the client size. OnMessage turns a click on the first button into
 * DoOK and a click on the second into DoCancel, which end the modal run.
 */
#include "app/cui_message_box.h"

#include "lumoui/controls/m_button.h"
#include "lumoui/controls/m_text.h"
#include "lumoui/core/notifications.h"
#include "lumoui/win/win_api.h"
#include "pages/language_texts.h"

using LumoUI::MButton;
using LumoUI::MText;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr DWORD kDialogStyle = 0x96020000;

// Creates a skinned button titled with a language text; a null from CreateControl is returned as
// it is and gets no styling.
MButton* AddButton(LumoUI::MDialog& dialog, UINT id, CRect rect, int text) {
    auto* button = static_cast<MButton*>(dialog.CreateControl(
        L"MButton", id, rect, LanguageTexts::Instance().GetText(text).c_str(), 1, 1));
    if (button != nullptr) {
        button->SetImage(L"btn_apply.png", 4);
        button->SetFontWidth(14);
        button->SetTextColor(kWhite);
    }
    return button;
}

// The message is centred on the box's middle line, as a 60-pixel band there would centre it,
// but may take the whole room between the caption and the buttons: such a band holds two
// lines, and the longer confirmations need three or four.
CRect MessageRect(int w, int h) {
    // With a 380 by 200 client this gives (20, 45, 360, 155), a 110-pixel-tall area.
    return CRect(20, 45, w - 20, h - 45);
}

}  // namespace

CUIMessageBox::CUIMessageBox(CString caption, CString message, int style)
    : caption_(std::move(caption)), message_(std::move(message)), style_(style) {}

void CUIMessageBox::InitUI(CRect client) {
    MDialog::InitUI(client);
    SetLayeredWindow(1);
    const int w = client.Width();
    const int h = client.Height();
    if (auto* caption = static_cast<MText*>(CreateControl(
            L"MText", kCaptionId, CRect(20, 15, w - 20, 40), caption_.c_str(), 1, 0))) {
        caption->SetAlignment(1);
        caption->SetFontWidth(16);
        caption->SetTextColor(kWhite);
    }
    if (auto* message = static_cast<MText*>(
            CreateControl(L"MText", kMessageId, MessageRect(w, h), message_.c_str(), 1, 0))) {
        message->SetAlignment(1, 4);
        message->EnableMultiLine(1);
        message->EnableVCenter(1);
        message->SetFontWidth(16);
        message->SetTextColor(kWhite);
    }
    // With w at 380, c is 190: the two buttons span 70 to 170 and 210 to 310, and the single OK
    // button spans 60 to 320.
    const int c = w / 2;
    // Any style other than 0 or 4 gets no button.
    if (style_ == kMessageBoxOk) {
        AddButton(*this, kFirstButtonId, CRect(60, h - 40, w - 60, h - 10), 20);
    } else if (style_ == kMessageBoxOkCancel) {
        AddButton(*this, kFirstButtonId, CRect(c - 120, h - 40, c - 20, h - 10), 23);
        AddButton(*this, kSecondButtonId, CRect(c + 20, h - 40, c + 120, h - 10), 25);
    }
}

int CUIMessageBox::OnInitDialog() {
    const int result = MDialog::OnInitDialog();
    // Raises the box to the top of the z-order without moving or resizing it.
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return result;
}

LRESULT CUIMessageBox::OnMessage(UINT id, UINT code, UINT, LPARAM) {
    if (code == MN_CLICKED && id == kFirstButtonId) {
        DoOK();
    } else if (code == MN_CLICKED && id == kSecondButtonId) {
        DoCancel();
    }
    return 0;
}

UINT ShowMessageBox(const CString& message, HWND parent, const CString& caption, int style) {
    CUIMessageBox box(caption, message, style);
    box.LoadBKImage(L"bk_prompt.png");
    box.SetBackMode(LumoUI::BackModeFrame, 30);
    // The box is created with WS_VISIBLE cleared, so it can be centred before ShowModal shows it;
    // a failed create answers IDCANCEL, the same as a close.
    if (box.Create(parent, L"MessageBox", kDialogStyle & ~WS_VISIBLE, WS_EX_TOOLWINDOW,
                   CRect(0, 0, CUIMessageBox::kWidth, CUIMessageBox::kHeight)) == nullptr) {
        return IDCANCEL;
    }
    box.CenterWindow();
    return box.ShowModal(SW_SHOWNORMAL);
}

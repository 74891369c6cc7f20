/*
 * Builds, lays out and drives the custom key dialog. InitUI creates every control, UISize places
 * each by id against the client size, and OnInitDialog fills the function list for the category
 * list's single entry. Clicking apply reads the chosen entry back from the list and hands it to
 * the free ApplyCustomKey; the dialog closes only when that stores it. The choices vector and
 * selected index mirror the list, so the dialog can still answer when the list control is absent.
 */
#include "keys/custom_key_dlg.h"

#include "app/cui_message_box.h"
#include "device/protocol/key_code_tables.h"
#include "lumoui/controls/c_check_button.h"
#include "lumoui/controls/c_image_button.h"
#include "lumoui/controls/m_button.h"
#include "lumoui/controls/m_combo_box.h"
#include "lumoui/controls/m_text.h"
#include "lumoui/core/c_area.h"
#include "lumoui/core/notifications.h"
#include "lumoui/win/win_api.h"
#include "pages/language_texts.h"

namespace {

constexpr DWORD kDialogStyle = 0x96020000;
constexpr ARGB kWhite = 0xFFFFFFFF;

// Macro mode gets title text 206; every other mode, not only 7, is treated as the Windows-function
// mode with text 209.
int TitleText(int mode) {
    return mode == kMacroCategory ? 206 : 209;
}

// Any mode other than the macro category falls back to the Windows-function category, so an
// unknown mode never yields a third list.
int Category(int mode) {
    return mode == kMacroCategory ? kMacroCategory : kWindowsFunctionCategory;
}

}  // namespace

CustomKeyDlg::CustomKeyDlg(int keyCode, int profile, int mode, DeviceDatabase& database)
    : keyCode_(keyCode), profile_(profile), mode_(mode), database_(database) {}

void CustomKeyDlg::InitUI(CRect client) {
    MDialog::InitUI(client);
    // Layered, so that the prompt frame's rounded corners show what lies beneath.
    SetLayeredWindow(1);
    const LanguageTexts& texts = LanguageTexts::Instance();
    if (auto* band =
            static_cast<LumoUI::CArea*>(CreateArea(L"CArea", kTitleBandId, CRect(), L"", 1, 1))) {
        band->SetTransparent(50, 50, 0x78500C);
    }
    if (auto* title = static_cast<LumoUI::MText*>(CreateControl(
            L"MText", kTitleId, CRect(), texts.GetText(TitleText(mode_)).c_str(), 1, 0))) {
        title->SetAlignment(1, 4);
        title->SetFont(title->GetTextFont().c_str(), 20, 1);
        title->SetTextColor(kWhite);
    }
    if (auto* close = static_cast<LumoUI::CImageButton*>(
            CreateControl(L"CImageButton", kCloseId, CRect(), L"", 1, 1))) {
        close->SetImage(L"main_sysbtn_close.png", 4);
        close->SetTooltip(texts.GetText(1).c_str());
    }
    if (auto* panel =
            static_cast<LumoUI::CArea*>(CreateArea(L"CArea", kKeyPanelId, CRect(), L"", 1, 1))) {
        panel->SetTransparent(30, 30, 0x78500C);
    }
    // The key's name comes from its code, so the panel shows which key is being assigned.
    if (auto* name = static_cast<LumoUI::MText*>(
            CreateControl(L"MText", kKeyNameId, CRect(), KeyCodeName(keyCode_).c_str(), 1, 0))) {
        name->SetAlignment(1, 4);
        name->SetFontStyle(1);
        name->SetTextColor(kWhite);
    }
    if (auto* label = static_cast<LumoUI::MText*>(
            CreateControl(L"MText", kCategoryLabelId, CRect(), texts.GetText(204).c_str(), 1, 0))) {
        label->SetTextColor(kWhite);
        label->SetAlignment(0, 4);
    }
    // The category list holds exactly the mode's category; the function list is filled for it.
    if (auto* category = static_cast<LumoUI::MComboBox*>(
            CreateControl(L"MComboBox", kCategoryListId, CRect(), L"", 1, 1))) {
        category->SetImage(L"img_combobox.png", 4);
        category->SetTextColor(kWhite);
        // The item data is the category, which CurrentCategory reads back as the assignment type.
        category->AddItem(texts.GetText(TitleText(mode_)).c_str(), Category(mode_));
        category->SetCurSel(0);
    }
    if (auto* functions = static_cast<LumoUI::MComboBox*>(
            CreateControl(L"MComboBox", kFunctionListId, CRect(), L"", 0, 1))) {
        functions->SetImage(L"img_combobox.png", 4);
        functions->SetTextColor(kWhite);
    }
    // The hidden key field, modifier boxes and browser.
    CreateControl(L"MEdit", kKeyFieldId, CRect(), L"", 0, 1);
    const wchar_t* modifiers[] = {L"Shift", L"Ctrl", L"Win", L"Alt"};
    // The four boxes take consecutive ids kShiftId to kShiftId + 3, which UISize and
    // FillFunctionList address by offset.
    for (UINT i = 0; i < 4; ++i) {
        if (auto* box = static_cast<LumoUI::CCheckButton*>(
                CreateControl(L"CCheckButton", kShiftId + i, CRect(), modifiers[i], 0, 1))) {
            box->SetImage(L"btn_checkbox.png", 8);
            box->SetTextColor(kWhite);
        }
    }
    if (auto* browse = static_cast<LumoUI::CImageButton*>(
            CreateControl(L"CImageButton", kBrowseId, CRect(), L"", 0, 1))) {
        browse->SetImage(L"btn_openfile.png", 4);
        browse->SetTooltip(texts.GetText(218).c_str());
    }
    if (auto* apply = static_cast<LumoUI::MButton*>(
            CreateControl(L"MButton", kApplyId, CRect(), texts.GetText(22).c_str(), 1, 1))) {
        apply->SetImage(L"btn_apply.png", 4);
        apply->SetTextColor(kWhite);
    }
}

void CustomKeyDlg::UISize(CRect client) {
    MDialog::UISize(client);
    const int w = client.Width();
    const int h = client.Height();
    // Fixed coordinates fit the 660 by 360 dialog. Only the title band, title, close button and
    // apply button follow the client width or height.
    const struct {
        UINT id;
        CRect rect;
    } places[] = {
        {kTitleBandId, CRect(1, 1, w - 1, 51)},
        {kTitleId, CRect(w / 2 - 100, 1, w / 2 + 100, 51)},
        {kCloseId, CRect(w - 50, 10, w - 20, 40)},
        {kKeyPanelId, CRect(50, 130, 170, 198)},
        {kKeyNameId, CRect(50, 130, 170, 198)},
        {kCategoryLabelId, CRect(200, 130, 320, 160)},
        {kCategoryListId, CRect(200, 160, 400, 198)},
        {kFunctionListId, CRect(410, 160, 610, 198)},
        {kKeyFieldId, CRect(410, 160, 610, 198)},
        {kShiftId, CRect(410, 200, 510, 238)},
        {kShiftId + 1, CRect(510, 200, 610, 238)},
        {kShiftId + 2, CRect(410, 236, 510, 274)},
        {kShiftId + 3, CRect(510, 236, 610, 274)},
        {kBrowseId, CRect(620, 170, 640, 190)},
        {kApplyId, CRect(w - 170, h - 50, w - 50, h - 12)},
    };
    // A control that failed to create is skipped rather than dereferenced.
    for (const auto& place : places) {
        if (LumoUI::MControl* control = GetControl(place.id)) {
            control->SetControlRect(place.rect);
        }
    }
}

int CustomKeyDlg::OnInitDialog() {
    // The list is filled once here, and again each time the category list is clicked.
    const int result = MDialog::OnInitDialog();
    FillFunctionList();
    return result;
}

void CustomKeyDlg::FillFunctionList() {
    // These are hidden again on every refill, so they never show in either mode.
    for (const UINT hidden :
         {kKeyFieldId, kShiftId, kShiftId + 1, kShiftId + 2, kShiftId + 3, kBrowseId}) {
        if (LumoUI::MControl* control = GetControl(hidden)) {
            control->SetVisible(0);
        }
    }
    choices_ = FunctionChoices(CurrentCategory(), database_);
    // With no entries, -1 leaves the list without a selection, and ApplyCustomKey then sends an
    // empty choice.
    selected_ = choices_.empty() ? -1 : 0;
    if (LumoUI::MComboBox* list = FunctionList()) {
        list->SetVisible(1);
        // The list is emptied first so a refill after a category click does not append duplicates.
        list->DelAllItems();
        for (const FunctionChoice& choice : choices_) {
            list->AddItem(choice.text.c_str(), choice.data);
        }
        list->SetCurSel(selected_);
    }
}

int CustomKeyDlg::CurrentCategory() {
    auto* category = dynamic_cast<LumoUI::MComboBox*>(GetControl(kCategoryListId));
    // Without the list or a selection, the mode's category stands in. With one, its item data (3
    // or 7, as added in InitUI) is used.
    return category != nullptr && category->GetCurSel() >= 0
               ? static_cast<int>(category->GetCurData())
               : Category(mode_);
}

LumoUI::MComboBox* CustomKeyDlg::FunctionList() {
    return dynamic_cast<LumoUI::MComboBox*>(GetControl(kFunctionListId));
}

int CustomKeyDlg::SelectedChoice() {
    LumoUI::MComboBox* list = FunctionList();
    // The list's own selection wins, so a pick made there is seen; selected_ answers only when the
    // list is missing.
    return list != nullptr ? list->GetCurSel() : selected_;
}

void CustomKeyDlg::SelectChoice(int index) {
    // Out-of-range indices, -1 included, are ignored and leave the previous choice.
    if (index < 0 || index >= static_cast<int>(choices_.size())) {
        return;
    }
    selected_ = index;
    if (LumoUI::MComboBox* list = FunctionList()) {
        list->SetCurSel(index);
    }
}

void CustomKeyDlg::ApplyCustomKey() {
    // No entry counts as a macro without actions (item data 0). The entry is what the list
    // shows: its text and its data.
    FunctionChoice choice;
    const int selected = SelectedChoice();
    // choices_ is used only when the list is absent. With no entries, selected is -1 and choice
    // keeps its defaults.
    if (LumoUI::MComboBox* list = FunctionList(); list != nullptr && selected >= 0) {
        choice = {list->GetItemText(selected), static_cast<int>(list->GetItemData(selected))};
    } else if (selected >= 0 && selected < static_cast<int>(choices_.size())) {
        choice = choices_[static_cast<size_t>(selected)];
    }
    // The category comes from the category list, not from the mode, and is stored as the
    // assignment type.
    if (::ApplyCustomKey(database_, keyCode_, profile_, CurrentCategory(), choice) ==
        CustomKeyResult::kMacroWithoutActions) {
        const LanguageTexts& texts = LanguageTexts::Instance();
        // The dialog stays open so that another macro can be chosen.
        ShowMessageBox(texts.GetText(293), GetSafeHwnd(), texts.GetText(206), kMessageBoxOk);
        return;
    }
    // Closes the dialog; ShowCustomKeyDialog returns its result.
    DoOK();
}

LRESULT CustomKeyDlg::OnMessage(UINT id, UINT code, UINT, LPARAM) {
    // Only clicks matter; every other notification is acknowledged with 0.
    if (code != MN_CLICKED) {
        return 0;
    }
    if (id == kCloseId) {
        DoCancel();
    } else if (id == kCategoryListId) {
        // A click on the category list refills the function list, resetting the choice to its
        // first entry.
        FillFunctionList();
    } else if (id == kApplyId) {
        ApplyCustomKey();
    }
    return 0;
}

UINT ShowCustomKeyDialog(HWND owner, int keyCode, int profile, int mode, DeviceDatabase& database) {
    CustomKeyDlg dialog(keyCode, profile, mode, database);
    dialog.LoadBKImage(L"bk_prompt.png");
    dialog.SetBackMode(LumoUI::BackModeFrame, 30);
    // Created without WS_VISIBLE so the window can be centred before ShowModal shows it.
    if (dialog.Create(owner, L"CustomKeyDlg", kDialogStyle & ~WS_VISIBLE, 0,
                      CRect(0, 0, CustomKeyDlg::kWidth, CustomKeyDlg::kHeight)) == nullptr) {
        // A failed creation reports IDCANCEL, as if the dialog had been closed.
        return IDCANCEL;
    }
    dialog.CenterWindow();
    return dialog.ShowModal(SW_SHOW);
}

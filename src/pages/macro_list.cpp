/*
 * Keeps the macro list in step with the database and with MacroEditor: it adds, deletes, copies,
 * pastes, renames, imports and exports macros, and loads the selected macro into the editor. Each
 * row's item data holds the macro id, so database calls start from the row. A copy waits in
 * copiedMacro_ until LoadSelected drops it, and the paste menu posts kMacroCommandMessage to the
 * page window, which calls PasteCopiedMacro.
 */
#include "pages/macro_list.h"

#include <vector>

#include "app/keyboard_dlg.h"
#include "lumoui/controls/d_list_box.h"
#include "lumoui/controls/menu_wnd.h"
#include "lumoui/win/win_api.h"
#include "macros/exchange_file.h"
#include "macros/macro_exchange_dialogs.h"
#include "macros/macro_exchange_file.h"
#include "pages/default_names.h"
#include "pages/language_texts.h"
#include "pages/macro_editor.h"
#include "pages/macro_page_ids.h"
#include "pages/message_texts.h"
#include "pages/page_messages.h"
#include "profiles/profile_names.h"

namespace {

// Text ids, looked up through LanguageTexts or passed to ShowMessage.
constexpr int kPasteText = 32;
constexpr int kRejectedNameCaption = 33;
constexpr int kEmptyNameText = 330;
constexpr int kBannedNameText = 621;

}  // namespace

MacroList::MacroList(KeyboardDlg& window, LumoUI::DListBox* list, MacroEditor& editor,
                     std::function<void()> changed)
    : window_(window), list_(list), editor_(editor), changed_(std::move(changed)) {}

CString MacroList::DisplayName(const CString& name) {
    return LocalizedMacroName(name, LanguageTexts::Instance());
}

// The row's item data is the macro id; without a list or a selection the result is 0, which every
// caller treats as "no macro".
int MacroList::SelectedMacro() const {
    if (list_ == nullptr || list_->GetCurSel() < 0) {
        return 0;
    }
    return static_cast<int>(list_->GetCurData());
}

void MacroList::LoadSelected() {
    // Loading another macro drops any copy waiting to be pasted; RightClickMacro keeps the copy
    // across this call.
    copiedMacro_ = 0;
    editor_.LoadMacroEditor(SelectedMacro());
}

void MacroList::RebuildMacroList() {
    if (list_ == nullptr) {
        return;
    }
    // Recording writes into the selected macro, and the list is about to be emptied, so the
    // recording is stopped first; stopping stores what was recorded.
    if (editor_.IsRecording()) {
        editor_.StopRecording();
    }
    copiedMacro_ = 0;
    list_->DeleteAllItems();
    editor_.ClearEvents();
    editor_.EnableMacroEditor(false);
    std::vector<MacroRecord> macros;
    window_.Database().ListMacros(macros);
    for (const MacroRecord& macro : macros) {
        list_->AddString(DisplayName(macro.name).c_str(), macro.macro_id, 0);
    }
    // With no macros the editor stays cleared and disabled.
    if (!macros.empty()) {
        list_->SetCurSel(0);
        list_->EnsureVisible(0);
        LoadSelected();
        editor_.EnableMacroEditor(true);
    }
    list_->UpdateControl(1, 0);
}

void MacroList::SelectMacro(int index) {
    if (list_ == nullptr) {
        return;
    }
    // An out-of-range index or a list without a selection empties and disables the editor.
    if (index < 0 || index >= list_->GetItemCount() || list_->GetCurSel() < 0) {
        editor_.EnableMacroEditor(false);
        editor_.ClearEvents();
        return;
    }
    editor_.EnableMacroEditor(true);
    LoadSelected();
}

void MacroList::RightClickMacro(int index) {
    if (list_ == nullptr) {
        return;
    }
    // The editor stores into the selected macro: it must show that one.
    if (index < 0) {
        editor_.EnableMacroEditor(false);
        editor_.ClearEvents();
    } else if (SelectedMacro() != editor_.LoadedMacro()) {
        // The waiting copy is saved around LoadSelected, so the paste menu below still appears.
        const int copied = copiedMacro_;
        editor_.EnableMacroEditor(true);
        LoadSelected();
        copiedMacro_ = copied;
    }
    ShowPasteMenu();
}

void MacroList::ShowPasteMenu() {
    // The menu is offered only while a copy waits to be pasted.
    if (copiedMacro_ <= 0) {
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    // The menu owns itself and goes when it closes.
    auto* menu = new LumoUI::MenuWnd(&window_);
    if (menu->Create(window_.GetSafeHwnd(), CPoint(cursor.x, cursor.y), kMacroCommandMessage, L"",
                     30, 200, LumoUI::BackModeFrame) == 0) {
        // If creation fails, the window is destroyed here, because no close will come to remove
        // it.
        menu->DestroyWindow();
        return;
    }
    // Choosing the item posts kPasteMacroCommand with kMacroCommandMessage, which the page passes
    // to RunCommand.
    menu->AddMenu(LanguageTexts::Instance().GetText(kPasteText), kPasteMacroCommand, L"", 0, -1);
    menu->ShowModal(SW_SHOWNORMAL);
}

void MacroList::AddNewMacro() {
    if (list_ == nullptr) {
        return;
    }
    // The base word is made unique against the names already shown in the list.
    const CString name = MakeUniqueName(
        LanguageTexts::Instance().GetText(kMacroWordText),
        [this](const CString& taken) { return list_->FindString(taken.c_str()) >= 0; });
    const int id = window_.Database().InsertMacro(name);
    // A failed insert leaves the list unchanged.
    if (id <= 0) {
        return;
    }
    const int row = list_->AddString(name.c_str(), id, 0);
    list_->SetCurSel(row);
    list_->EnsureVisible(row);
    LoadSelected();
    editor_.EnableMacroEditor(true);
    list_->UpdateControl(1, 0);
}

void MacroList::RemoveSelectedMacro() {
    if (list_ == nullptr) {
        return;
    }
    const int row = list_->GetCurSel();
    if (row < 0) {
        return;
    }
    const int id = static_cast<int>(list_->GetItemData(row));
    // The row is removed only after the database delete succeeded. The selection moves to the row
    // above, so deleting row 0 leaves nothing selected.
    if (id > 0 && window_.Database().DeleteMacro(id)) {
        list_->DeleteItem(row);
        list_->SetCurSel(row - 1);
        editor_.ClearEvents();
        // Keys that played the macro have their own function again.
        changed_();
    }
    if (list_->GetCurSel() >= 0) {
        LoadSelected();
    }
    // The editor is re-enabled and then disabled again when the list became empty.
    editor_.EnableMacroEditor(true);
    if (list_->GetItemCount() == 0) {
        editor_.EnableMacroEditor(false);
    }
    list_->UpdateControl(1, 0);
}

void MacroList::CopySelectedMacro() {
    if (list_ == nullptr || list_->GetCurSel() < 0) {
        return;
    }
    // Remembers the macro and pastes one duplicate at once; later pastes come from the menu while
    // copiedMacro_ stays set.
    copiedMacro_ = static_cast<int>(list_->GetCurData());
    PasteCopiedMacro();
}

void MacroList::PasteCopiedMacro() {
    DeviceDatabase& database = window_.Database();
    MacroRecord copied;
    if (list_ == nullptr || copiedMacro_ < 1 || !database.GetMacro(copiedMacro_, copied)) {
        return;
    }
    MacroRecord record = copied;
    // The copy's name is the original's followed by " -", made unique against the list.
    record.name = MakeUniqueName(copied.name + L" -", [this](const CString& taken) {
        return list_->FindString(taken.c_str()) >= 0;
    });
    std::vector<MacroEvent> events;
    database.ListMacroEvents(copiedMacro_, events);
    // The copy is stored whole or not at all.
    int id = 0;
    {
        DeviceDatabase::Transaction transaction(database);
        // Every early return inside this block leaves the transaction uncommitted, and the list
        // row is added only after Commit succeeds.
        if (!transaction.IsActive()) {
            return;
        }
        id = database.ImportMacro(record);
        bool stored = id > 0;
        for (MacroEvent& event : events) {
            event.macro_id = id;
            // Once one insert fails, `stored` stays false and the remaining inserts are skipped.
            stored = stored && database.InsertMacroEvent(event) > 0;
        }
        if (!stored || !transaction.Commit()) {
            return;
        }
    }
    list_->AddString(record.name.c_str(), id, 0);
    list_->UpdateControl(1, 0);
}

void MacroList::StartRenameMacro(bool focus) {
    if (list_ == nullptr) {
        return;
    }
    // `focus` is true from the rename button and false from kRenameMacroCommand.
    list_->ShowEdit();
    list_->UpdateControl(1, 0);
    if (focus) {
        list_->SetControlFocus(1);
    }
}

void MacroList::FinishRenameMacro(int index) {
    if (list_ == nullptr || index < 0 || index >= list_->GetItemCount()) {
        return;
    }
    DeviceDatabase& database = window_.Database();
    const int id = static_cast<int>(list_->GetItemData(index));
    const CString name = list_->GetItemText(index);
    // The banned check comes before the empty check. A successful rename returns at once; a
    // refusal or a database failure falls through and shows the stored name again.
    if (IsBannedName(name)) {
        ShowMessage(kBannedNameText, kRejectedNameCaption);
    } else if (!name.empty()) {
        if (database.RenameMacro(id, name)) {
            return;
        }
    } else {
        ShowMessage(kEmptyNameText, kRejectedNameCaption);
    }
    // The stored name again, as it is stored.
    MacroRecord stored;
    if (database.GetMacro(id, stored)) {
        list_->ModifyItemString(index, stored.name.c_str());
    }
    list_->UpdateControl(1, 0);
}

bool MacroList::ExportMacroFile() {
    if (list_ == nullptr) {
        return false;
    }
    const int row = list_->GetCurSel();
    if (row < 0) {
        ShowMessage(kNoMacroSelectedText, kNoMacroSelectedCaption);
        return false;
    }
    const int id = static_cast<int>(list_->GetItemData(row));
    MacroRecord record;
    // The result of GetMacro is not checked; the record's name only suggests the file name in the
    // dialog.
    window_.Database().GetMacro(id, record);
    const std::optional<CString> path = ChooseExchangeFile(
        window_.GetSafeHwnd(), MacroExportDialog(LanguageTexts::Instance(), record.name),
        kExportCaptionText);
    if (!path) {
        return false;
    }
    const ExchangeMessage failure =
        ExportFailureMessage(::ExportMacroFile(window_.Database(), id, *path));
    if (failure.text != 0) {
        ShowMessage(failure.text, failure.caption);
    }
    // True once a file was chosen, even when the export failed and a message was shown.
    return true;
}

bool MacroList::ImportMacroFile() {
    if (list_ == nullptr) {
        return false;
    }
    const std::optional<CString> path = ChooseExchangeFile(
        window_.GetSafeHwnd(), MacroImportDialog(LanguageTexts::Instance()), kImportCaptionText);
    if (!path) {
        return false;
    }
    const MacroImportResult imported = ::ImportMacroFile(window_.Database(), *path);
    const ExchangeMessage failure = ImportFailureMessage(ExchangeFileKind::kMacro, imported.status);
    if (failure.text != 0) {
        ShowMessage(failure.text, failure.caption);
        // A failed import still counts as handled, because a file was chosen.
        return true;
    }
    // At the end of the list, neither selected nor loaded.
    const int row = list_->AddString(imported.name.c_str(), imported.macroId, 0);
    list_->EnsureVisible(row);
    list_->UpdateControl(1, 0);
    return true;
}

void MacroList::ApplyTexts() {
    if (list_ == nullptr) {
        return;
    }
    DeviceDatabase& database = window_.Database();
    // Each row is resolved again by its id, so default names follow the current language.
    for (int row = 0; row < list_->GetItemCount(); ++row) {
        MacroRecord macro;
        if (database.GetMacro(static_cast<int>(list_->GetItemData(row)), macro)) {
            list_->ModifyItemString(row, DisplayName(macro.name).c_str());
        }
    }
    list_->UpdateControl(1, 0);
}

void MacroList::ShowMessage(int text, int caption) {
    ShowTextMessage(window_.GetSafeHwnd(), text, caption);
}

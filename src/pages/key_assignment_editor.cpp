/*
 * Edits the key assignments of the current profile and layer: it shows stored assignments in the
 * keyboard picture and function picker, and writes new ones to the window's database. SelectKey
 * must run first, since it sets currentKey_, which the menu commands and picker assignments act
 * on. Restore, disable and picker changes go through ApplyAssignment, which stores the record,
 * updates the picture and calls PutIntoEffect; a change made in the custom key dialog reloads the
 * page instead. Refused turns a validation result into a message box and tells the caller whether
 * to stop.
 */
#include "pages/key_assignment_editor.h"

#include <vector>

#include "app/keyboard_dlg.h"
#include "device/protocol/key_code_tables.h"
#include "keys/assignment_limits.h"
#include "keys/custom_key_choices.h"
#include "keys/custom_key_dlg.h"
#include "keys/key_functions.h"
#include "lumoui/controls/key_func_control.h"
#include "lumoui/controls/keyboard_ctrl.h"
#include "lumoui/controls/menu_wnd.h"
#include "lumoui/win/win_api.h"
#include "pages/language_texts.h"
#include "pages/page_messages.h"

namespace {

// Text ids of the key menu's four entries; kDisableText also becomes the stored description of a
// disabled key.
constexpr int kRestoreText = 201;
constexpr int kDisableText = 202;
constexpr int kMacroText = 206;
constexpr int kShortcutText = 209;

}  // namespace

KeyAssignmentEditor::KeyAssignmentEditor(KeyboardDlg& window, LumoUI::KeyboardCtrl* picture,
                                         LumoUI::KeyFuncControl* picker)
    : window_(window), picture_(picture), picker_(picker) {}

// Clears every mark and tip, then marks each key with a stored assignment for `profile` on the
// current layer and gives it a tip where KeyFunctionTip makes one. The picker mark is cleared even
// when there is no picture.
void KeyAssignmentEditor::LoadKeyPage(int profile) {
    ClearPickerMark();
    if (picture_ == nullptr) {
        return;
    }
    picture_->ResetAllItemCheck(0);
    picture_->ResetTipKey();
    std::vector<KeyAssignment> assignments;
    window_.Database().ListKeyAssignments(profile, window_.CurrentLayer(), assignments);
    const LanguageTexts& texts = LanguageTexts::Instance();
    for (const KeyAssignment& assignment : assignments) {
        const UINT key = static_cast<UINT>(assignment.key_code);
        picture_->SetKeyCheck(key, 1);
        if (const std::optional<KeyTip> tip = KeyFunctionTip(assignment, texts)) {
            picture_->SetTipKey(key, tip->category, tip->function);
        }
    }
    // Redraws once, after every key is set.
    picture_->UpdateControl(1, 0);
}

bool KeyAssignmentEditor::SelectKey() {
    ClearPickerMark();
    if (picture_ == nullptr) {
        return false;
    }
    // 0 means no key is selected; currentKey_ then stays 0, which the restore and disable commands
    // refuse.
    currentKey_ = static_cast<int>(picture_->GetCurrentKeyValue());
    if (currentKey_ == 0) {
        return false;
    }
    // The Fn key cannot be assigned: its selection is dropped, currentKey_ is reset and the user
    // is told, all before returning false.
    if (currentKey_ == kFnKeyCode) {
        picture_->SetSelectItem(-1);
        currentKey_ = 0;
        Refused(AssignmentRefusal::kNoKey);
        return false;
    }
    KeyAssignment assignment;
    // Marks the picker item of the key's stored function only for kKeyFunctionType records; other
    // kinds leave the picker unmarked, as ClearPickerMark left it.
    if (window_.Database().GetKeyAssignment(window_.CurrentProfile(), window_.CurrentLayer(),
                                            currentKey_, assignment) &&
        assignment.macro_type == kKeyFunctionType && picker_ != nullptr) {
        picker_->SetItemCheckByItemData(assignment.macro_value, assignment.macro_value2,
                                        assignment.macro_value3);
    }
    return true;
}

// Opens the key menu at the cursor; the chosen entry comes back to the window as kKeyMenuMessage
// with the command in lparam, for RunKeyMenuCommand.
void KeyAssignmentEditor::ShowKeyMenu() {
    POINT cursor{};
    GetCursorPos(&cursor);
    // The menu owns itself and goes when it closes.
    auto* menu = new LumoUI::MenuWnd(&window_);
    if (menu->Create(window_.GetSafeHwnd(), CPoint(cursor.x, cursor.y), kKeyMenuMessage, L"", 30,
                     200, LumoUI::BackModeFrame) == 0) {
        // A menu that cannot be created is destroyed here instead of being shown.
        menu->DestroyWindow();
        return;
    }
    const LanguageTexts& texts = LanguageTexts::Instance();
    menu->AddMenu(texts.GetText(kRestoreText), kRestoreCommand, L"", 0, -1);
    menu->AddMenu(texts.GetText(kMacroText), kMacroCommand, L"", 0, -1);
    menu->AddMenu(texts.GetText(kShortcutText), kShortcutCommand, L"", 0, -1);
    menu->AddMenu(texts.GetText(kDisableText), kDisableCommand, L"", 0, -1);
    menu->ShowModal(SW_SHOWNORMAL);
}

void KeyAssignmentEditor::RunKeyMenuCommand(int command) {
    DeviceDatabase& database = window_.Database();
    const int profile = window_.CurrentProfile();
    const int layer = window_.CurrentLayer();
    const KeyPositionMap& positions = window_.Layouts().Model()->positions;
    switch (command) {
        case kRestoreCommand:
        case kDisableCommand: {
            // Never a key the keyboard does not have, nor the Fn key.
            if (currentKey_ == 0 || currentKey_ == kFnKeyCode || !positions.Contains(currentKey_)) {
                Refused(AssignmentRefusal::kNoKey);
                return;
            }
            // Restore stores a default-constructed record; disable fills it in as a disabled
            // function described by text 202.
            KeyAssignment record;
            if (command == kDisableCommand) {
                record.macro_type = kDisabledFunctionType;
                record.macro_value = 1;
                record.macro_desc = LanguageTexts::Instance().GetText(kDisableText);
            }
            ApplyAssignment(record);
            if (command == kDisableCommand) {
                // CheckAfterDisabling may report a refusal, which is shown as a message; the key
                // stays disabled.
                Refused(CheckAfterDisabling(database, profile, layer));
            }
            return;
        }
        case kMacroCommand:
        case kShortcutCommand: {
            // Macro and shortcut pass the same validation as the picker before the dialog opens.
            if (Refused(ValidateAssignment(database, positions, profile, layer, currentKey_))) {
                return;
            }
            const int mode = command == kMacroCommand ? kMacroCategory : kWindowsFunctionCategory;
            // Only a result of 1 reloads the page from the database the dialog was given and puts
            // the key into effect; ApplyAssignment is not used here.
            if (ShowCustomKeyDialog(window_.GetSafeHwnd(), currentKey_, profile, mode, database) ==
                1) {
                LoadKeyPage(window_.CurrentProfile());
                PutIntoEffect(currentKey_);
            }
            return;
        }
        default:
            return;
    }
}

void KeyAssignmentEditor::AssignFromPicker() {
    if (picker_ == nullptr) {
        return;
    }
    if (Refused(ValidateAssignment(window_.Database(), window_.Layouts().Model()->positions,
                                   window_.CurrentProfile(), window_.CurrentLayer(),
                                   currentKey_))) {
        return;
    }
    // The first output of GetCurItemData is not needed.
    int unused = 0;
    KeyAssignment record;
    // Without a current picker item nothing is assigned.
    if (!picker_->GetCurItemData(unused, record.macro_value, record.macro_value2,
                                 record.macro_value3, record.macro_desc)) {
        return;
    }
    // The record's type follows from the picked value.
    record.macro_type = PickerFunctionType(record.macro_value);
    ApplyAssignment(record);
}

// The record is taken by value and profile, layer and key are filled in here, so callers set only
// the function fields.
void KeyAssignmentEditor::ApplyAssignment(KeyAssignment record) {
    record.profile = window_.CurrentProfile();
    record.fn_layer = window_.CurrentLayer();
    record.key_code = currentKey_;
    const UINT key = static_cast<UINT>(currentKey_);
    const int stored = window_.Database().SaveKeyAssignment(record);
    if (picture_ != nullptr) {
        if (stored < 1) {
            // Back to its default (or nothing stored): shown as a key of its own.
            picture_->SetTipKey(key, L"", L"");
            picture_->SetKeyCheck(key, 0);
            picture_->SetSelectItem(-1);
            picture_->UpdateControl(1, 0);
            ClearPickerMark();
        } else {
            picture_->SetKeyCheck(key, 1);
            picture_->UpdateControl(1, 0);
            if (const std::optional<KeyTip> tip =
                    KeyFunctionTip(record, LanguageTexts::Instance(), TipMoment::kJustAssigned)) {
                picture_->SetTipKey(key, tip->category, tip->function);
            }
            // The picker is marked only for the two function types; other types leave its mark
            // unchanged.
            if ((record.macro_type == kKeyFunctionType ||
                 record.macro_type == kHighCodeFunctionType) &&
                picker_ != nullptr) {
                picker_->SetItemCheckByItemData(record.macro_value, record.macro_value2,
                                                record.macro_value3);
            }
        }
    }
    // The key is put into effect even without a picture, and also when it went back to its
    // default.
    PutIntoEffect(currentKey_);
}

// After showing the message, returns true when `refusal` has one (text not 0), so callers can
// return at once; a refusal with no text counts as none.
bool KeyAssignmentEditor::Refused(AssignmentRefusal refusal) {
    const RefusalMessage message = RefusalMessageOf(refusal);
    if (message.text == 0) {
        return false;
    }
    ShowMessage(message.text, message.caption);
    return true;
}

void KeyAssignmentEditor::ShowMessage(int text, int caption) {
    ShowTextMessage(window_.GetSafeHwnd(), text, caption);
}

// The window first learns the changed key, then queues the write of keys, then applies the
// software keys.
void KeyAssignmentEditor::PutIntoEffect(int keyCode) {
    window_.SetChangedKey(keyCode);
    window_.QueueCommand(CMD_WRITE_KEYS);
    window_.ApplySoftwareKeys();
}

// Asking for item data 0, 0, 0 leaves the picker with no item marked.
void KeyAssignmentEditor::ClearPickerMark() {
    if (picker_ != nullptr) {
        picker_->SetItemCheckByItemData(0, 0, 0);
    }
}

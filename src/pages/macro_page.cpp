/*
 * Builds the macro page's controls inside the window's layout panel, then creates MacroEditor and
 * MacroList, which share the page's controls. Control notifications and window messages go through
 * OnControlMessage and OnWindowMessage to those two objects, and menu and button commands meet in
 * RunCommand. MacroChanged and MacroDeleted are the callbacks through which macro edits reach the
 * keyboard, the profile and the software keys. Until Build has succeeded, `list_` and `editor_`
 * stay null and both message handlers return false.
 */
#include "pages/macro_page.h"

#include "app/keyboard_dlg.h"
#include "app/known_keyboard_state.h"
#include "app/worker_command.h"
#include "keys/layout_settings.h"
#include "lumoui/controls/c_radio_button.h"
#include "lumoui/controls/d_list_box.h"
#include "lumoui/controls/m_combo_box.h"
#include "lumoui/controls/m_edit.h"
#include "lumoui/controls/m_text.h"
#include "lumoui/core/c_area.h"
#include "lumoui/core/notifications.h"
#include "os/keyboard_hook.h"
#include "os/session_type.h"

namespace {

// Colours given to the panels' SetTransparent in Build.
constexpr COLORREF kPanelColour = 0x3C2A1E;
constexpr COLORREF kHeaderColour = 0x5A4632;

}  // namespace

MacroPage::~MacroPage() = default;

// Without the layout panel nothing is built, and the page then ignores every message.
void MacroPage::Build(KeyboardDlg& window) {
    window_ = &window;
    auto* layout = dynamic_cast<LumoUI::MPanel*>(window.GetControl(kLayoutId));
    if (layout == nullptr) {
        return;
    }
    const wchar_t* const apply = L"btn_apply.png";
    const wchar_t* const edit = L"img_edit.png";
    const wchar_t* const combo = L"img_combobox.png";
    // Some controls share a rectangle and take turns being visible: the macro list over panel 196,
    // the key and delay entry fields 204 and 205, and the record and stop buttons 224 and 225.
    // Entries marked kNotPlaced are still created, so lookups by id find them.
    controls_.MakeAll(
        *layout,
        {{.id = 196, .className = L"CArea", .rect = {80, 80, 320, 719}, .area = true},
         {.id = 197, .className = L"MText", .rect = {80, 50, 260, 80}, .text = 300},
         {.id = kMacroListId, .className = L"DListBox", .rect = {80, 80, 320, 719}},
         // The event entry: a key or a delay, before or after the selected event. Mouse
         // buttons are no events the keyboard or the player can carry: their choice is not
         // placed.
         {.id = 199, .className = L"MText", .rect = {350, 575, 440, 605}, .text = 301},
         {.id = 200,
          .className = L"MComboBox",
          .rect = {450, 575, 660, 605},
          .image = combo,
          .frames = 4},
         {.id = 201,
          .className = L"CRadioButton",
          .rect = {350, 615, 450, 645},
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 304},
         {.id = 202,
          .className = L"CRadioButton",
          .rect = kNotPlaced,
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 305},
         {.id = 203,
          .className = L"CRadioButton",
          .rect = {450, 615, 550, 645},
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 306},
         {.id = 204,
          .className = L"MEdit",
          .rect = {350, 655, 540, 685},
          .image = edit,
          .frames = 4},
         {.id = 205,
          .className = L"MEdit",
          .rect = {350, 655, 540, 685},
          .image = edit,
          .frames = 4,
          .text = 309},
         {.id = 206, .className = L"MComboBox", .rect = kNotPlaced, .image = combo, .frames = 4},
         {.id = 207,
          .className = L"MButton",
          .rect = {550, 651, 660, 689},
          .image = apply,
          .frames = 4,
          .text = 310},
         // The list's buttons.
         {.id = 208,
          .className = L"MButton",
          .rect = {350, 150, 460, 188},
          .image = apply,
          .frames = 4,
          .text = 311},
         {.id = 209,
          .className = L"MButton",
          .rect = {470, 150, 580, 188},
          .image = apply,
          .frames = 4,
          .text = 312},
         {.id = 213,
          .className = L"MButton",
          .rect = {590, 150, 700, 188},
          .image = apply,
          .frames = 4,
          .text = 33},
         {.id = 210,
          .className = L"MButton",
          .rect = {350, 195, 460, 233},
          .image = apply,
          .frames = 4,
          .text = 31},
         {.id = 211,
          .className = L"MButton",
          .rect = {470, 195, 580, 233},
          .image = apply,
          .frames = 4,
          .text = 26},
         {.id = 212,
          .className = L"MButton",
          .rect = {590, 195, 700, 233},
          .image = apply,
          .frames = 4,
          .text = 27},
         // Play count and delays. The fixed delay field and its unit sit on the row of the
         // fixed delay option, which ends where the field begins.
         {.id = 215, .className = L"MText", .rect = {350, 295, 510, 325}, .text = 316},
         {.id = 214,
          .className = L"MEdit",
          .rect = {510, 295, 570, 325},
          .image = edit,
          .frames = 4},
         {.id = 216,
          .className = L"CRadioButton",
          .rect = {350, 345, 550, 375},
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 317},
         {.id = 217,
          .className = L"CRadioButton",
          .rect = {350, 380, 550, 410},
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 318},
         {.id = 218,
          .className = L"CRadioButton",
          .rect = {350, 415, 510, 445},
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 319},
         {.id = 219,
          .className = L"CRadioButton",
          .rect = {350, 450, 550, 480},
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 342},
         {.id = 220,
          .className = L"CRadioButton",
          .rect = {350, 485, 550, 515},
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 343},
         {.id = 221,
          .className = L"CRadioButton",
          .rect = {350, 520, 550, 550},
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 344},
         {.id = 222,
          .className = L"MEdit",
          .rect = {510, 415, 570, 445},
          .image = edit,
          .frames = 4},
         {.id = 223, .className = L"MText", .rect = {570, 415, 610, 445}, .text = 320},
         // Recording.
         {.id = 224,
          .className = L"MButton",
          .rect = {970, 660, 1090, 698},
          .image = apply,
          .frames = 4,
          .text = 321},
         {.id = 225,
          .className = L"MButton",
          .rect = {970, 660, 1090, 698},
          .image = apply,
          .frames = 4,
          .text = 322,
          .visible = false},
         // The X server sees keys only while one of its windows has the focus, and on a
         // Wayland session most windows are not its own.
         {.id = kRecorderHintId,
          .className = L"MText",
          .rect = {745, 648, 965, 708},
          .text = kRecorderHintText,
          .visible = IsWaylandSession()},
         // The event list with its header and buttons.
         {.id = 226, .className = L"CArea", .rect = {750, 80, 1220, 640}, .area = true},
         {.id = 227, .className = L"MText", .rect = {750, 50, 910, 80}, .text = 323},
         {.id = 228,
          .className = L"CImageButton",
          .rect = kNotPlaced,
          .image = L"btn_record_time.png",
          .frames = 4,
          .tip = 325},
         {.id = 229,
          .className = L"CImageButton",
          .rect = {1167, 85, 1187, 105},
          .image = L"btn_record_up.png",
          .frames = 4,
          .tip = 326},
         {.id = 230,
          .className = L"CImageButton",
          .rect = {1187, 85, 1207, 105},
          .image = L"btn_record_down.png",
          .frames = 4,
          .tip = 327},
         {.id = 231,
          .className = L"CImageButton",
          .rect = {1147, 85, 1167, 105},
          .image = L"btn_record_del.png",
          .frames = 4,
          .tip = 312},
         {.id = 232, .className = L"CArea", .rect = {750, 80, 1220, 110}, .area = true},
         {.id = 233, .className = L"MText", .rect = {750, 80, 910, 110}, .text = 335},
         {.id = 234, .className = L"MText", .rect = {930, 80, 1030, 110}, .text = 336},
         // Ends before the event buttons at its right.
         {.id = 235, .className = L"MText", .rect = {1050, 80, 1145, 110}, .text = 337},
         {.id = kEventListId, .className = L"CRecordList", .rect = {750, 110, 1220, 640}},
         {.id = 237,
          .className = L"MButton",
          .rect = kNotPlaced,
          .image = apply,
          .frames = 4,
          .text = 329}});
    // The two panels and the event list header get the same transparency with their own colours.
    for (const auto& [id, colour] : {std::pair{196u, kPanelColour}, std::pair{226u, kPanelColour},
                                     std::pair{232u, kHeaderColour}}) {
        if (auto* panel = controls_.Get<LumoUI::CArea>(id)) {
            panel->SetTransparent(50, 50, colour);
        }
    }
    for (const UINT id : {233u, 234u, 235u}) {
        if (auto* header = controls_.Get<LumoUI::MControlFont>(id)) {
            header->SetAlignment(1, 4);
        }
    }
    if (auto* hint = controls_.Get<LumoUI::MText>(kRecorderHintId)) {
        hint->EnableMultiLine(1);
    }
    // Each group's first button starts checked. The group names keep the entry kind, delay and
    // loop choices from unchecking each other.
    const struct {
        UINT first;
        UINT last;
        const wchar_t* group;
    } groups[] = {{201, 203, L"MACRO_EVENT"}, {216, 218, L"DELAY_TIME"}, {219, 221, L"LOOP_TYPE"}};
    for (const auto& group : groups) {
        for (UINT id = group.first; id <= group.last; ++id) {
            if (auto* radio = controls_.Get<LumoUI::CRadioButton>(id)) {
                radio->SetGroupName(group.group);
                radio->SetControlCheck(id == group.first ? 1 : 0);
            }
        }
    }
    // In-place renaming ends with MN_EDITEND on the list, which OnControlMessage passes to
    // FinishRenameMacro.
    SetUpEntryList(controls_.Get<LumoUI::DListBox>(kMacroListId), EntryRenaming::kInPlace);
    if (auto* delay = controls_.Get<LumoUI::MEdit>(222)) {
        delay->SetEditText(L"10");
        delay->SetNumberOnly(1);
        delay->SetLimitText(5);
    }
    // Two digits allow at most 99 to be typed; SaveMacroOptions clamps the value in any case.
    if (auto* count = controls_.Get<LumoUI::MEdit>(kPlayCountId)) {
        count->SetNumberOnly(1);
        count->SetLimitText(2);
    }
    if (auto* delay = controls_.Get<LumoUI::MEdit>(kEntryDelayFieldId)) {
        delay->SetNumberOnly(1);
        delay->SetLimitText(5);
    }
    // Each combo item keeps its text id as item data, so ApplyTexts can look the text up again
    // after a language change.
    for (const auto& [id, texts] : {std::pair{kEntryPlaceId, std::vector{302, 303}},
                                    std::pair{kEntryMouseId, std::vector{307, 308, 309}}}) {
        if (auto* combo = controls_.Get<LumoUI::MComboBox>(id)) {
            for (const int text : texts) {
                combo->AddItem(LanguageTexts::Instance().GetText(text).c_str(), text);
            }
            combo->SetCurSel(0);
        }
    }
    // The editor must exist first because MacroList takes it by reference. Its selected-macro
    // callback reads `list_`, which is null until the next statement and then gives 0.
    editor_ = std::make_unique<MacroEditor>(
        window, controls_, [this] { return list_ != nullptr ? list_->SelectedMacro() : 0; },
        [this] { MacroChanged(); });
    list_ = std::make_unique<MacroList>(window, controls_.Get<LumoUI::DListBox>(kMacroListId),
                                        *editor_, [this] { MacroDeleted(); });
    // The entry starts with a key: the delay field and the mouse buttons wait.
    controls_.SetVisible(kEntryDelayFieldId, false);
    // The mouse combo is hidden like the delay field, so only the key field shows.
    controls_.SetVisible(kEntryMouseId, false);
    // The editor stays disabled until a macro is selected or the list is rebuilt with at least one
    // macro.
    editor_->EnableMacroEditor(false);
    ApplyTexts();
    // The subscription re-runs ApplyTexts on every language change.
    texts_ = LanguageTexts::Instance().SubscribeApplyLanguage([this] { ApplyTexts(); });
}

void MacroPage::Place(CRect) {
    controls_.Place();
}

// Generic control texts come first, then the combo items by their stored text ids, then the list's
// macro names.
void MacroPage::ApplyTexts() {
    controls_.ApplyTexts();
    const LanguageTexts& texts = LanguageTexts::Instance();
    for (const UINT id : {kEntryPlaceId, kEntryMouseId}) {
        if (auto* combo = controls_.Get<LumoUI::MComboBox>(id)) {
            for (int item = 0; item < combo->GetCount(); ++item) {
                combo->SetItemText(item, texts.GetText(static_cast<int>(combo->GetItemData(item))));
            }
        }
    }
    if (list_ != nullptr) {
        list_->ApplyTexts();
    }
}

void MacroPage::MacroChanged() {
    // The keys of the current profile may play the macro: when the keyboard does not hold
    // them as they now are, they are written again.
    const KeyWriteContent keys = ReadKeyWriteContent(window_->Database(), window_->CurrentProfile(),
                                                     window_->CurrentLayer());
    // A write is queued only when a keyboard is present and its known state differs. Software keys
    // are applied in every case.
    if (window_->IsDevicePresent() && !window_->KnownState().HoldsKeys(keys)) {
        window_->QueueCommand(CMD_WRITE_KEYS);
    }
    window_->ApplySoftwareKeys();
}

void MacroPage::MacroDeleted() {
    // Keys that played it have their own function again: the key page shows them, the
    // keyboard and the computer follow.
    window_->SwitchProfile(window_->CurrentProfile(), false);
}

// Returns false before Build has made the list. Cases that return true consume the notification
// even when their code is ignored.
bool MacroPage::OnControlMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    if (list_ == nullptr) {
        return false;
    }
    switch (id) {
        case kMacroListId:
            if (code == MN_PRESSED) {
                // For list notifications, `wparam` carries the row index, except MN_EDITEND, which
                // carries it in `lparam`.
                list_->SelectMacro(static_cast<int>(wparam));
            } else if (code == MN_RCLICK) {
                list_->RightClickMacro(static_cast<int>(wparam));
            } else if (code == MN_EDITEND) {
                list_->FinishRenameMacro(static_cast<int>(lparam));
            }
            return true;
        case kPlayCountId:
            if (code == MN_EDITEND) {
                editor_->SaveMacroOptions();
            }
            return true;
        case kMacroEventListId:
            // An edit in the event list with a valid row stores the whole list again.
            if (code == MN_EDITEND && static_cast<int>(wparam) >= 0) {
                editor_->SaveMacroEvents();
            }
            return true;
        case kEntryKeyFieldId:
            // Key capture runs exactly while the key field is being edited.
            if (code == MN_EDITBEGIN) {
                editor_->BeginKeyCapture();
            } else if (code == MN_EDITEND) {
                editor_->EndKeyCapture();
            }
            return true;
        // These inputs are read later: the fixed delay when options are saved or recording starts,
        // and the entry fields and combos when InsertEntry runs.
        case kFixedDelayId:
        case kEntryDelayFieldId:
        case kEntryPlaceId:
        case kEntryMouseId:
            return true;
        default:
            break;
    }
    // Only ids from kEntryPlaceId to kStoreEventsId are page buttons; others are left to the
    // window, and codes other than clicks are consumed without action.
    if (id < kEntryPlaceId || id > kStoreEventsId) {
        return false;
    }
    if (code != MN_CLICKED) {
        return true;
    }
    switch (id) {
        case kNewMacroId:
            RunCommand(kNewMacroCommand);
            break;
        case kDeleteMacroId:
            RunCommand(kDeleteMacroCommand);
            break;
        case kCopyMacroId:
            RunCommand(kCopyMacroCommand);
            break;
        case kImportMacroId:
            RunCommand(kImportMacroCommand);
            break;
        case kExportMacroId:
            RunCommand(kExportMacroCommand);
            break;
        case kRenameMacroId:
            list_->StartRenameMacro(true);
            break;
        case kRecordedDelaysId:
        case kNoDelaysId:
        case kFixedDelayOptionId:
            // Only the field is switched here; the delay choice is stored the next time
            // SaveMacroOptions runs, for example when a loop radio is clicked, the play count edit
            // ends or a recording stops.
            editor_->ChooseDelayMode(id);
            break;
        case kLoopCountId:
        case kLoopHeldId:
        case kLoopToggleId:
            editor_->SaveMacroOptions();
            break;
        case kRecordButtonId:
            editor_->StartRecording();
            break;
        case kStopButtonId:
            editor_->StopRecording();
            break;
        case kEventUpId:
            editor_->MoveEventUp();
            break;
        case kEventDownId:
            editor_->MoveEventDown();
            break;
        case kEventDeleteId:
            editor_->DeleteSelectedEvent();
            break;
        case kStoreEventsId:
            editor_->SaveMacroEvents();
            break;
        case kEntryKeyId:
        case kEntryMouseRadioId:
        case kEntryDelayId:
            editor_->ChooseEntryKind(id);
            break;
        case kEntryInsertId:
            editor_->InsertEntry();
            break;
        default:
            break;
    }
    return true;
}

// Shared by the buttons above and by kMacroCommandMessage, which carries the command from the
// paste menu.
void MacroPage::RunCommand(int command) {
    switch (command) {
        case kNewMacroCommand:
            list_->AddNewMacro();
            break;
        case kDeleteMacroCommand:
            list_->RemoveSelectedMacro();
            break;
        case kCopyMacroCommand:
            list_->CopySelectedMacro();
            break;
        case kImportMacroCommand:
            list_->ImportMacroFile();
            break;
        case kExportMacroCommand:
            list_->ExportMacroFile();
            break;
        case kRenameMacroCommand:
            list_->StartRenameMacro(false);
            break;
        case kPasteMacroCommand:
            list_->PasteCopiedMacro();
            break;
        default:
            break;
    }
}

bool MacroPage::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    if (editor_ == nullptr) {
        return false;
    }
    switch (msg) {
        case kKeyHookMessage:
            // Hook keys outside a recording are not handled here and go to the window's other
            // handlers.
            if (!editor_->IsRecording()) {
                return false;
            }
            result = editor_->OnHookKey(wparam, lparam);
            return true;
        case kKeyHookLostMessage:
            // No more keys will come: what was recorded is kept.
            editor_->StopRecording();
            result = 0;
            return true;
        case WM_INPUT:
            // Returns false so the window's other handlers still see raw input.
            editor_->OnRawInput(lparam);
            return false;
        case WM_SHOWWINDOW:
        case WM_SIZE:
            // Hidden or minimised, the window would hold the keyboard with nothing to show
            // for it: the recording ends.
            if ((msg == WM_SHOWWINDOW && wparam == FALSE) ||
                (msg == WM_SIZE && wparam == SIZE_MINIMIZED)) {
                editor_->StopRecording();
            }
            return false;
        case kMacroCommandMessage:
            // The command arrives in `lparam`, as posted by the paste menu.
            RunCommand(static_cast<int>(lparam));
            result = 0;
            return true;
        default:
            return false;
    }
}

void MacroPage::Refresh(int pageMask) {
    // Only a refresh mask that includes kMacroPageBit rebuilds the list, which also stops any
    // recording.
    if (list_ != nullptr && (pageMask & kMacroPageBit) != 0) {
        list_->RebuildMacroList();
    }
}

// After a factory reset, the list and editor are read again from the database.
void MacroPage::AfterFactoryReset() {
    if (list_ != nullptr) {
        list_->RebuildMacroList();
    }
}

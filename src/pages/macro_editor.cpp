/*
 * Shows and edits the macro selected in the macro list: its play count, delay mode, loop type and
 * event list, plus the entry that inserts a captured key or a typed delay and the recording of
 * keys through the keyboard hook. Each edit goes straight to the database through SaveMacroOptions
 * or SaveMacroEvents, and both then run `changed_`. The recorder and its keyboard layout are
 * created lazily by Recorder(), and one recorder mode is shared by key capture and recording.
 * StartRecording ends any key capture before it switches the mode to recording.
 */
#include "pages/macro_editor.h"

#include <chrono>
#include <string>
#include <vector>

#include "app/keyboard_dlg.h"
#include "lumoui/controls/c_edit_wnd.h"
#include "lumoui/controls/c_radio_button.h"
#include "lumoui/controls/c_record_list.h"
#include "lumoui/controls/m_combo_box.h"
#include "lumoui/controls/m_edit.h"
#include "lumoui/win/win_api.h"
#include "macros/exchange_values.h"
#include "macros/macro.h"
#include "macros/macro_limits.h"
#include "macros/macro_recorder.h"
#include "os/keyboard_hook.h"
#include "os/xkb_keyboard_layout.h"
#include "pages/macro_page_ids.h"
#include "pages/page_controls.h"

namespace {

// Switched together with the editor, and while recording.
constexpr UINT kEditorSet[] = {200, 201, 202, 203, 204, 205, 206, 207, 209, 210, 212, 213, 214, 216,
                               217, 218, 219, 220, 221, 224, 225, 228, 229, 230, 231, 236, 237};
// Differs from kEditorSet by adding 198, 208 and 211 and leaving out 224 and 225, so
// EnableForRecording never disables those two; StartRecording also re-enables the stop button
// explicitly after disabling this set.
constexpr UINT kRecordingSet[] = {198, 200, 201, 202, 203, 204, 205, 206, 207, 208,
                                  209, 210, 211, 212, 213, 214, 216, 217, 218, 219,
                                  220, 221, 228, 229, 230, 231, 236, 237};

// Decimal text of `value`; callers compare the fields' text against it to see whether a clamped
// number has to be written back.
CString Number(int value) {
    return std::to_wstring(value);
}

}  // namespace

MacroEditor::MacroEditor(KeyboardDlg& window, const PageControls& controls,
                         std::function<int()> selectedMacro, std::function<void()> changed)
    : window_(window),
      controls_(controls),
      selectedMacro_(std::move(selectedMacro)),
      changed_(std::move(changed)) {}

// A key capture still running at destruction would keep raw input registered for the window, so it
// is ended here.
MacroEditor::~MacroEditor() {
    if (captureMarker_) {
        EndRawCapture();
    }
}

template <typename T>
T* MacroEditor::Get(UINT id) const {
    return controls_.Get<T>(id);
}

// The event list control, or null when the page never made it; every caller checks for null.
LumoUI::CRecordList* MacroEditor::Events() const {
    return Get<LumoUI::CRecordList>(kMacroEventListId);
}

void MacroEditor::SetEnabled(UINT id, bool on) const {
    if (auto* control = Get<LumoUI::MControl>(id)) {
        control->SetEnabled(on ? 1 : 0);
    }
}

// ResetGroupCheck follows SetControlCheck so the other buttons of the same group are unchecked,
// keeping one choice per group.
void MacroEditor::CheckRadio(UINT id) const {
    if (auto* radio = Get<LumoUI::CRadioButton>(id)) {
        radio->SetControlCheck(1);
        radio->ResetGroupCheck();
    }
}

// A missing radio button counts as unchecked, so the option chains below fall through to their
// last branch.
bool MacroEditor::IsChecked(UINT id) const {
    auto* radio = Get<LumoUI::CRadioButton>(id);
    return radio != nullptr && radio->GetCheck() != 0;
}

// Every input is first reset to its defaults (play count 1, recorded delays, fixed delay "10" and
// disabled, key entry) and only then overwritten from the stored macro. So a macro the database
// cannot return still shows a complete, consistent form.
void MacroEditor::LoadMacroEditor(int macroId) {
    // ClearEvents zeroes loadedMacro_, so the new id must be set after it and not before.
    ClearEvents();
    loadedMacro_ = macroId;
    if (auto* where = Get<LumoUI::MComboBox>(kEntryPlaceId)) {
        where->SetCurSel(0);
    }
    CheckRadio(kEntryKeyId);
    if (auto* key = Get<LumoUI::MEdit>(kEntryKeyFieldId)) {
        key->SetEditText(L"");
    }
    capturedKey_ = 0;
    auto* count = Get<LumoUI::MEdit>(kPlayCountId);
    auto* delay = Get<LumoUI::MEdit>(kFixedDelayId);
    if (count != nullptr) {
        count->SetEditText(L"1");
    }
    CheckRadio(kRecordedDelaysId);
    if (delay != nullptr) {
        delay->SetEditText(L"10");
        delay->SetEnabled(0);
    }
    // Only the key field of the three entry inputs is visible, matching the key radio checked just
    // above.
    controls_.SetVisible(kEntryKeyFieldId, true);
    controls_.SetVisible(kEntryDelayFieldId, false);
    controls_.SetVisible(kEntryMouseId, false);

    MacroRecord record;
    if (window_.Database().GetMacro(macroId, record)) {
        if (count != nullptr) {
            count->SetEditText(Number(record.play_times).c_str());
        }
        // Any delay type other than none or fixed leaves the recorded-delays radio checked from
        // the defaults.
        if (record.delay_type == kDelayNone) {
            CheckRadio(kNoDelaysId);
        } else if (record.delay_type == kDelayFixed) {
            CheckRadio(kFixedDelayOptionId);
            if (delay != nullptr) {
                delay->SetEnabled(1);
                delay->SetEditText(Number(record.delay_time).c_str());
            }
        }
    }
    // Runs even when GetMacro failed, using the default-constructed record. Examples:
    // kLoopWhileHeld checks kLoopHeldId, kLoopUntilPressedAgain checks kLoopToggleId, and any
    // other value checks kLoopCountId.
    CheckRadio(record.loop_type == kLoopWhileHeld           ? kLoopHeldId
               : record.loop_type == kLoopUntilPressedAgain ? kLoopToggleId
                                                            : kLoopCountId);
    std::vector<MacroEvent> events;
    window_.Database().ListMacroEvents(macroId, events);
    if (LumoUI::CRecordList* list = Events()) {
        for (const MacroEvent& event : events) {
            list->AddString(event.desc, event.type, event.value, event.delay_time);
        }
        // Nothing is left selected, so EntryPosition returns -1 and a first insert goes to the end
        // of the list.
        list->SetCurSel(-1);
        list->EnsureVisible(0);
        list->UpdateControl(1, 0);
    }
}

void MacroEditor::EnableMacroEditor(bool on) {
    for (const UINT id : kEditorSet) {
        SetEnabled(id, on);
    }
    // Applied after the loop because the fixed delay field also belongs to the set; it stays
    // usable only while its option is checked.
    SetEnabled(kFixedDelayId, on && IsChecked(kFixedDelayOptionId));
}

void MacroEditor::ClearEvents() {
    loadedMacro_ = 0;
    if (LumoUI::CRecordList* list = Events()) {
        list->DeleteAllItems();
        list->UpdateControl(1, 0);
    }
}

// Starts from recorded delays with the default fixed delay, so both outputs are set even when no
// radio is checked. Only the fixed option reads the field.
void MacroEditor::ReadDelayOptions(int& mode, int& fixedDelay) const {
    mode = kDelayRecorded;
    fixedDelay = kDefaultFixedDelayMs;
    if (IsChecked(kRecordedDelaysId)) {
        mode = kDelayRecorded;
    } else if (IsChecked(kNoDelaysId)) {
        mode = kDelayNone;
    } else if (IsChecked(kFixedDelayOptionId)) {
        mode = kDelayFixed;
        // Whatever was typed, the delay is one the keyboard can hold.
        auto* field = Get<LumoUI::MEdit>(kFixedDelayId);
        fixedDelay = ClampMacroDelay(field != nullptr ? ExchangeNumber(field->GetEditText()) : 0);
        // The field is rewritten whenever its text is not exactly the decimal form of the clamped
        // value, so what the user sees is what gets stored.
        if (field != nullptr && field->GetEditText() != Number(fixedDelay)) {
            field->SetEditText(Number(fixedDelay).c_str());
        }
    }
}

// Does nothing without a selected macro (id 0 or less). The delay choice is also cached in
// delayMode_ and fixedDelay_, which AddRecordedEvent uses.
void MacroEditor::SaveMacroOptions() {
    const int id = selectedMacro_();
    if (id <= 0) {
        return;
    }
    MacroRecord record;
    record.macro_id = id;
    auto* count = Get<LumoUI::MEdit>(kPlayCountId);
    // A missing count field falls back to kMinPlayTimes before clamping; typed text is clamped the
    // same way and written back when it differs.
    const int typed = count != nullptr ? ExchangeNumber(count->GetEditText()) : kMinPlayTimes;
    record.play_times = ClampPlayTimes(typed);
    if (count != nullptr && count->GetEditText() != Number(record.play_times)) {
        count->SetEditText(Number(record.play_times).c_str());
    }
    ReadDelayOptions(record.delay_type, record.delay_time);
    delayMode_ = record.delay_type;
    fixedDelay_ = record.delay_time;
    record.loop_type = IsChecked(kLoopHeldId)     ? kLoopWhileHeld
                       : IsChecked(kLoopToggleId) ? kLoopUntilPressedAgain
                                                  : kLoopPlayTimes;
    window_.Database().UpdateMacroOptions(record);
    changed_();
}

// Builds one MacroEvent per list row in display order. record_index restarts at 0 on every save,
// so the stored order always matches the list as it stands.
void MacroEditor::SaveMacroEvents() {
    const int id = selectedMacro_();
    LumoUI::CRecordList* list = Events();
    if (id <= 0 || list == nullptr) {
        return;
    }
    std::vector<MacroEvent> events;
    for (const LumoUI::RecordItem* row : list->GetRecordItems()) {
        MacroEvent event;
        event.macro_id = id;
        event.type = row->type;
        event.record_index = static_cast<int>(events.size());
        event.value = row->code;
        event.delay_time = row->delay;
        event.desc = row->text;
        events.push_back(std::move(event));
    }
    // All or nothing: a failure keeps the events stored before.
    ::SaveMacroEvents(window_.Database(), id, events);
    changed_();
}

void MacroEditor::MoveEventUp() {
    LumoUI::CRecordList* list = Events();
    const int row = list != nullptr ? list->GetCurSel() : -1;
    // Row 0 (no move possible) and no selection (-1) are both ignored.
    if (row <= 0) {
        return;
    }
    // The selection follows the moved event, and the result is stored at once.
    list->SwapItem(row, row - 1);
    list->SetCurSel(row - 1);
    list->EnsureVisible(row - 1);
    list->UpdateControl(1, 0);
    SaveMacroEvents();
}

void MacroEditor::MoveEventDown() {
    LumoUI::CRecordList* list = Events();
    const int row = list != nullptr ? list->GetCurSel() : -1;
    // Unlike MoveEventUp, there is no upper bound check here; SwapItem receives row + 1 even on
    // the last row.
    if (row < 0) {
        return;
    }
    list->SwapItem(row, row + 1);
    // The selection follows only when a row below exists.
    if (row + 1 < list->GetItemCount()) {
        list->SetCurSel(row + 1);
        list->EnsureVisible(row + 1);
    }
    list->UpdateControl(1, 0);
    SaveMacroEvents();
}

void MacroEditor::DeleteSelectedEvent() {
    LumoUI::CRecordList* list = Events();
    const int row = list != nullptr ? list->GetCurSel() : -1;
    if (row < 0) {
        return;
    }
    list->DeleteItem(row);
    // The selection stays on the same index, which now holds the following event. For example,
    // deleting row 2 of 3 leaves 2 rows, and 2 < 2 fails, so nothing stays selected.
    list->SetCurSel(row < list->GetItemCount() ? row : -1);
    list->UpdateControl(1, 0);
    SaveMacroEvents();
}

void MacroEditor::ChooseDelayMode(UINT id) {
    // Only switches the fixed delay field; the choice is stored later by SaveMacroOptions or read
    // when recording starts.
    SetEnabled(kFixedDelayId, id == kFixedDelayOptionId);
}

// --- the event entry ---

void MacroEditor::ChooseEntryKind(UINT id) {
    // Only the input of the newly chosen kind is reset. The mouse combo is reset for any id other
    // than key or delay.
    if (id == kEntryKeyId) {
        if (auto* key = Get<LumoUI::MEdit>(kEntryKeyFieldId)) {
            key->SetEditText(L"");
        }
        capturedKey_ = 0;
    } else if (id == kEntryDelayId) {
        if (auto* delay = Get<LumoUI::MEdit>(kEntryDelayFieldId)) {
            delay->SetEditText(L"");
        }
    } else if (auto* mouse = Get<LumoUI::MComboBox>(kEntryMouseId)) {
        mouse->SetCurSel(0);
    }
    // Exactly one input is shown: the one belonging to `id`.
    controls_.SetVisible(kEntryKeyFieldId, id == kEntryKeyId);
    controls_.SetVisible(kEntryMouseId, id == kEntryMouseRadioId);
    controls_.SetVisible(kEntryDelayFieldId, id == kEntryDelayId);
}

void MacroEditor::BeginKeyCapture() {
    // Refused while recording, because capture and recording share the recorder's mode.
    if (IsRecording()) {
        return;
    }
    if (auto* key = Get<LumoUI::MEdit>(kEntryKeyFieldId)) {
        key->SetEditText(L"");
        // The field shows the key typed, not the characters it types.
        if (LumoUI::CEditWnd* field = key->GetEditWindow()) {
            field->SendMessageW(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
            field->SendMessageW(EM_SETREADONLY, TRUE, 0);
        }
    }
    // captureMarker_ is set before raw input is registered, so OnRawInput accepts the first
    // WM_INPUT that arrives. Recorder() also creates `layout_`, which OnRawInput needs.
    capturedKey_ = 0;
    captureMarker_ = true;
    RegisterRawCapture(window_.GetSafeHwnd());
    Recorder().SetMode(MacroRecorder::kCapturingKey);
}

void MacroEditor::EndKeyCapture() {
    // Safe to call repeatedly; only the first call after BeginKeyCapture does anything.
    if (!captureMarker_) {
        return;
    }
    captureMarker_ = false;
    EndRawCapture();
    // The mode is reset only if it is still key capture, so a recording that has already taken
    // over the recorder is not stopped.
    if (recorder_ != nullptr && recorder_->Mode() == MacroRecorder::kCapturingKey) {
        recorder_->SetMode(MacroRecorder::kIdle);
    }
}

// Accepts input only while a capture is running. `layout_` is non-null here because `recorder_`
// exists, and Recorder() creates both together.
void MacroEditor::OnRawInput(LPARAM input) {
    if (!captureMarker_ || recorder_ == nullptr ||
        recorder_->Mode() != MacroRecorder::kCapturingKey) {
        return;
    }
    const std::optional<RecordedKeyEvent> event = ParseRawInput(input, *layout_);
    // Releases, other event kinds and keys without a name are dropped, so the field keeps the last
    // key pressed.
    if (!event || event->kind != kKeyboardEventKind || event->released || event->name.empty()) {
        return;
    }
    capturedKey_ = event->code;
    if (auto* key = Get<LumoUI::MEdit>(kEntryKeyFieldId)) {
        key->SetEditText(event->name.c_str());
        if (LumoUI::CEditWnd* field = key->GetEditWindow()) {
            // The text is also set on the native edit window, which BeginKeyCapture made
            // read-only.
            field->SendMessageW(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(event->name.c_str()));
        }
        key->UpdateControl(1, 0);
    }
}

// Example: with row 2 selected and the place combo on item 1 ("after"), the result is 3; with item
// 0 it is 2. With no selection the result is -1.
int MacroEditor::EntryPosition() const {
    LumoUI::CRecordList* list = Events();
    const int row = list != nullptr ? list->GetCurSel() : -1;
    if (row < 0) {
        return -1;
    }
    auto* where = Get<LumoUI::MComboBox>(kEntryPlaceId);
    const bool after = where != nullptr && where->GetCurSel() == 1;
    return after ? row + 1 : row;
}

// Works on a copy of the rows, changes it, then rebuilds the list from it and stores the whole
// list. The mouse kind inserts nothing.
void MacroEditor::InsertEntry() {
    LumoUI::CRecordList* list = Events();
    if (list == nullptr || selectedMacro_() <= 0) {
        return;
    }
    std::vector<LumoUI::RecordItem> rows;
    for (const LumoUI::RecordItem* row : list->GetRecordItems()) {
        rows.push_back(*row);
    }
    int at = EntryPosition();
    // -1 (no selection) or any out-of-range position means appending at the end.
    if (at < 0 || at > static_cast<int>(rows.size())) {
        at = static_cast<int>(rows.size());
    }
    int selected = at;
    if (IsChecked(kEntryDelayId)) {
        // The pause belongs to the event before it.
        auto* field = Get<LumoUI::MEdit>(kEntryDelayFieldId);
        // A delay needs an event before the position. Example: at = 3 sets rows[2].delay and
        // selects row 2. At 0, or with an empty field, nothing changes.
        if (field == nullptr || at == 0 || field->GetEditText().empty()) {
            return;
        }
        const int delay = ClampMacroDelay(ExchangeNumber(field->GetEditText()));
        field->SetEditText(Number(delay).c_str());
        rows[at - 1].delay = delay;
        selected = at - 1;
    } else if (IsChecked(kEntryKeyId)) {
        if (capturedKey_ == 0) {
            return;
        }
        // Called only so that `layout_` exists before NameKey dereferences it.
        Recorder();
        LumoUI::RecordItem press;
        press.text = NameKey(capturedKey_, *layout_).name;
        press.type = kMacroKeyPress;
        press.code = capturedKey_;
        press.delay = kDefaultFixedDelayMs;
        LumoUI::RecordItem release = press;
        release.type = kMacroKeyRelease;
        // The key goes in as a press followed by its release, both with the default delay, and the
        // release row is selected. Without a captured key (0) nothing is inserted.
        rows.insert(rows.begin() + at, {press, release});
        selected = at + 1;
    } else {
        return;
    }
    list->DeleteAllItems();
    for (const LumoUI::RecordItem& row : rows) {
        list->AddString(row.text, row.type, row.code, row.delay);
    }
    list->SetCurSel(selected);
    list->EnsureVisible(selected);
    list->UpdateControl(1, 0);
    SaveMacroEvents();
}

// --- recording ---

MacroRecorder& MacroEditor::Recorder() {
    // The layout is loaded once, with a default-constructed layout as the fallback when loading
    // fails; the recorder keeps a reference to it.
    if (recorder_ == nullptr) {
        layout_ = XkbKeyboardLayout::Load({});
        if (layout_ == nullptr) {
            layout_ = std::make_unique<XkbKeyboardLayout>();
        }
        // The window system's clock: virtual time where the display runs on it.
        recorder_ = std::make_unique<MacroRecorder>(
            *layout_, [] { return std::chrono::milliseconds(GetTickCount64()); });
    }
    return *recorder_;
}

bool MacroEditor::IsRecording() const {
    return recorder_ != nullptr && recorder_->Mode() == MacroRecorder::kRecording;
}

// The tab bar is switched too, so the page cannot be left while the hook records.
void MacroEditor::EnableForRecording(bool on) {
    for (const UINT id : kRecordingSet) {
        SetEnabled(id, on);
    }
    // The fixed delay was read when recording started; it is not changed meanwhile.
    SetEnabled(kFixedDelayId, on && IsChecked(kFixedDelayOptionId));
    if (auto* tabs = window_.GetControl(KeyboardDlg::kTabBarId)) {
        tabs->SetEnabled(on ? 1 : 0);
    }
}

// Needs a selected macro and no recording already running. Key capture is ended first because it
// uses the same recorder mode.
void MacroEditor::StartRecording() {
    const int id = selectedMacro_();
    if (id <= 0 || IsRecording()) {
        return;
    }
    EndKeyCapture();
    // The delay options are read once here into delayMode_ and fixedDelay_; changes made later to
    // the options do not affect this recording.
    recordedCount_ = window_.Database().CountMacroActions(id);
    ReadDelayOptions(delayMode_, fixedDelay_);
    controls_.SetVisible(kRecordButtonId, false);
    controls_.SetVisible(kStopButtonId, true);
    EnableForRecording(false);
    SetEnabled(kStopButtonId, true);
    // The mode is set before the hook is installed, so the first hooked key is already taken as a
    // recorded event.
    Recorder().SetMode(MacroRecorder::kRecording);
    hook_ = std::make_unique<KeyHook>();
    hook_->SubscribeKeyHook(window_.GetSafeHwnd());
    hook_->InstallKeyHook();
}

void MacroEditor::StopRecording() {
    if (!IsRecording()) {
        return;
    }
    controls_.SetVisible(kStopButtonId, false);
    controls_.SetVisible(kRecordButtonId, true);
    // The hook is removed before the mode returns to idle, so no key arrives while the recording
    // is being stored.
    hook_.reset();
    recorder_->SetMode(MacroRecorder::kIdle);
    EnableForRecording(true);
    // Options and then events are stored, so anything recorded lands in the database; each save
    // runs `changed_`.
    SaveMacroOptions();
    SaveMacroEvents();
}

LRESULT MacroEditor::OnHookKey(WPARAM message, LPARAM key) {
    // Zero lets the key pass when nothing is being recorded or there is no key data.
    if (!IsRecording() || key == 0) {
        return 0;
    }
    const auto& info = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(key);
    if (const std::optional<RecordedKeyEvent> event = recorder_->OnHookKey(message, info)) {
        if (event->kind == kKeyboardEventKind) {
            AddRecordedEvent(event->released, event->code, event->name);
        }
    }
    // Every key is swallowed while recording, including keys the recorder returns no event for.
    return 1;
}

void MacroEditor::AddRecordedEvent(bool released, int code, const CString& name) {
    LumoUI::CRecordList* list = Events();
    if (list == nullptr) {
        return;
    }
    // The time since the previous event is taken on each call, even when unused. In recorded mode,
    // 250 ms elapsed gives ClampMacroDelay(250); in fixed mode, fixedDelay_ is used. A gap of 0
    // and the no-delay mode set nothing.
    const int elapsed = recorder_->TakeElapsedMs();
    if (delayMode_ == kDelayRecorded && elapsed != 0) {
        list->UpdateDelayTime(ClampMacroDelay(elapsed));
    } else if (delayMode_ == kDelayFixed && fixedDelay_ != 0) {
        list->UpdateDelayTime(fixedDelay_);
    }
    // The new row starts with delay 0, and the next recorded event sets its gap through
    // UpdateDelayTime.
    list->AddString(name, released ? kMacroKeyRelease : kMacroKeyPress, code, 0);
    list->UpdateControl(1, 0);
    ++recordedCount_;
}

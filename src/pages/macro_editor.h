// The right half of the macro page: the selected macro's options (play count, delay mode with
// the fixed delay, loop type), its event list with the buttons that move and delete events,
// the event entry (insert a key or a delay) and recording through the keyboard hook. Every
// change is stored at once; the event list is stored whole, in one transaction.
#pragma once

#include <functional>
#include <memory>

#include "lumoui/base/cstring.h"
#include "lumoui/win/win_types.h"

class KeyboardDlg;
class KeyHook;
class MacroRecorder;
class PageControls;
class XkbKeyboardLayout;
namespace LumoUI {
class CRecordList;
}

class MacroEditor {
public:
    // `selectedMacro` gives the macro list's selected macro id (0 or less: none);
    // `changed` runs after the stored macro changed, so that the keyboard and the key
    // functions on the computer follow.
    MacroEditor(KeyboardDlg& window, const PageControls& controls,
                std::function<int()> selectedMacro, std::function<void()> changed);
    ~MacroEditor();
    MacroEditor(const MacroEditor&) = delete;
    MacroEditor& operator=(const MacroEditor&) = delete;

    // Shows the macro's options and events; the inputs start from their defaults.
    void LoadMacroEditor(int macroId);
    // The macro shown; 0 for none.
    int LoadedMacro() const { return loadedMacro_; }
    // The editor's controls enabled or disabled together.
    void EnableMacroEditor(bool on);
    void ClearEvents();

    // Play count (1 to 99, corrected in place), delay mode with the fixed delay (0 to 31,000
    // ms, corrected in place) and loop type, as the controls show them.
    void SaveMacroOptions();
    // The event list as it stands replaces the macro's stored events.
    void SaveMacroEvents();
    void MoveEventUp();
    void MoveEventDown();
    void DeleteSelectedEvent();
    // The delay options: only the fixed one enables its field; nothing is stored.
    void ChooseDelayMode(UINT id);

    // The event entry: what to insert (key or delay), where (before or after the selected
    // event), and the key captured in its field.
    void ChooseEntryKind(UINT id);
    void BeginKeyCapture();
    void EndKeyCapture();
    // Inserts the captured key (pressed and released) or sets the typed delay.
    void InsertEntry();
    int CapturedKey() const { return capturedKey_; }

    // Recording into the selected macro: its events are appended after the stored ones.
    void StartRecording();
    void StopRecording();
    bool IsRecording() const;
    // A key from the keyboard hook (kKeyHookMessage); non-zero swallows it.
    LRESULT OnHookKey(WPARAM message, LPARAM key);
    // Raw keyboard input (WM_INPUT) while the key field captures a key.
    void OnRawInput(LPARAM input);

private:
    template <typename T>
    T* Get(UINT id) const;
    LumoUI::CRecordList* Events() const;
    void SetEnabled(UINT id, bool on) const;
    void EnableForRecording(bool on);
    void CheckRadio(UINT id) const;
    bool IsChecked(UINT id) const;
    // The delay mode and fixed delay the options show.
    void ReadDelayOptions(int& mode, int& fixedDelay) const;
    void AddRecordedEvent(bool released, int code, const CString& name);
    MacroRecorder& Recorder();
    // The row before which the entry goes: -1 for the end.
    int EntryPosition() const;

    KeyboardDlg& window_;
    const PageControls& controls_;
    std::function<int()> selectedMacro_;
    std::function<void()> changed_;
    std::unique_ptr<XkbKeyboardLayout> layout_;
    std::unique_ptr<MacroRecorder> recorder_;
    std::unique_ptr<KeyHook> hook_;
    // Read when recording starts.
    int delayMode_ = 1;
    int fixedDelay_ = 10;
    int recordedCount_ = 0;
    bool captureMarker_ = false;
    int capturedKey_ = 0;
    int loadedMacro_ = 0;
};

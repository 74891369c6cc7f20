// What the custom key page does with the keyboard picture and the key function picker: shows
// the current profile's assignments as marked keys with tips, selects a key, gives it a
// function from the picker or from its context menu (restore, macro, Windows function,
// disable), and puts every change into effect on the keyboard and on the computer.
#pragma once

#include "keys/assignment_limits.h"
#include "lumoui/base/cstring.h"
#include "lumoui/win/win_messages.h"
#include "lumoui/win/win_types.h"
#include "storage/key_assignment.h"

class KeyboardDlg;
namespace LumoUI {
class KeyboardCtrl;
class KeyFuncControl;
}  // namespace LumoUI

// The key menu's commands, posted to the main window with kKeyMenuMessage.
inline constexpr UINT kKeyMenuMessage = WM_USER + 801;
inline constexpr int kRestoreCommand = 606;
inline constexpr int kDisableCommand = 607;
inline constexpr int kMacroCommand = 608;
inline constexpr int kShortcutCommand = 609;

class KeyAssignmentEditor {
public:
    // Either control may be missing; what needs it then does nothing.
    KeyAssignmentEditor(KeyboardDlg& window, LumoUI::KeyboardCtrl* picture,
                        LumoUI::KeyFuncControl* picker);

    // Shows the assignments of `profile` on the current layer: marks, tips, no picker mark.
    void LoadKeyPage(int profile);
    // A release on the picture: the key under it becomes the current key; the Fn key is
    // refused with a message. True when a key was selected (the right button then opens the
    // key menu).
    bool SelectKey();
    void ShowKeyMenu();
    void RunKeyMenuCommand(int command);
    // A press on the picker: its entry for the current key, within the limits.
    void AssignFromPicker();
    // Stores `record` for its key and shows and applies the result.
    void ApplyAssignment(KeyAssignment record);

    int CurrentKey() const { return currentKey_; }
    void SetCurrentKey(int keyCode) { currentKey_ = keyCode; }

private:
    // Shows the refusal of `refusal` when there is one; true when there was.
    bool Refused(AssignmentRefusal refusal);
    void ShowMessage(int text, int caption);
    // The keyboard writes the change of one key, and the computer follows.
    void PutIntoEffect(int keyCode);
    void ClearPickerMark();

    KeyboardDlg& window_;
    LumoUI::KeyboardCtrl* picture_;
    LumoUI::KeyFuncControl* picker_;
    int currentKey_ = 0;
};

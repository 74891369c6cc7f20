// The profile list of the custom key page and its buttons: the profiles of the keyboard's
// database by their display names, adding, deleting, renaming in place, selecting, and the
// exchange files. Selecting, adding, deleting and importing switch the current profile
// (KeyboardDlg::SwitchProfile), which shows it on the page and makes the keyboard match it.
#pragma once

#include <functional>

#include "lumoui/base/cstring.h"
#include "lumoui/win/win_messages.h"
#include "lumoui/win/win_types.h"

class KeyboardDlg;
namespace LumoUI {
class DListBox;
class MControl;
}  // namespace LumoUI

// The profile commands of message 1826 (no menu of the program sends them).
inline constexpr UINT kProfileCommandMessage = WM_USER + 802;
inline constexpr int kImportProfileCommand = 607;
inline constexpr int kExportProfileCommand = 608;
// The profile list's menu (lParam: the entry chosen).
inline constexpr UINT kProgramMenuMessage = WM_USER + 804;
inline constexpr int kLinkProgramFileCommand = 1;
inline constexpr int kLinkNextProgramCommand = 2;
inline constexpr int kUnlinkProgramCommand = 3;
// The menu's note on desktops where only X11 programs are followed (no choice) and its line.
inline constexpr int kProgramNoteRow = 4;
inline constexpr int kProgramNoteSeparator = 5;

class ProfileList {
public:
    // `list` may be missing (then nothing happens); `picture` is enabled while a profile is
    // selected; `loadKeyPage` shows a profile's assignments on the page.
    ProfileList(KeyboardDlg& window, LumoUI::DListBox* list, LumoUI::MControl* picture,
                std::function<void(int)> loadKeyPage);

    // The list read afresh from the database (three default profiles in an empty one), the
    // stored active profile made current and shown.
    void RebuildProfileList();
    void AddProfile();
    // Asks first; the last profile is never deleted.
    void DeleteProfile();
    void StartRenameProfile();
    // The rename of row `index` ended: an empty or banned name is refused and the stored one
    // shown again.
    void FinishRenameProfile(int index);
    // The list selected row `index` (-1: none).
    void SelectProfile(int index);
    // The current profile changed elsewhere: its row is selected.
    void ShowProfile(int profile);
    // The menu of a right click on the selected profile: using it for a program.
    void ShowProgramMenu();
    void RunProgramMenuCommand(int command);
    // Links the selected profile to an executable chosen in the file dialog; true when linked.
    bool LinkProgramFile();
    // True when a file was chosen.
    bool ExportProfile();
    bool ImportProfile();
    // The rows' names in the current language.
    void ApplyTexts();

    // A stored name as the list shows it in the current language.
    static CString DisplayName(const CString& name);

private:
    void ShowMessage(int text, int caption);
    void EnablePicture(bool enabled);
    int SelectedProfile() const;

    KeyboardDlg& window_;
    LumoUI::DListBox* list_;
    LumoUI::MControl* picture_;
    std::function<void(int)> loadKeyPage_;
};

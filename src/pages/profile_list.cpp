/*
 * Keeps the profile list control in step with the device database: it fills the list, creating
 * default profiles when the database is empty, and it adds, deletes and renames profiles and turns
 * a selection into a profile switch through the window. Each row's data is its profile id, and
 * every operation reads ids from there rather than from row texts, which may be localized names.
 * It also links a profile to a program through a cursor menu or a file dialog, and exports and
 * imports profile files, reporting failures in message boxes. The picture control is switched on
 * with a selection and off when a selection comes back empty.
 */
#include "pages/profile_list.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/cui_message_box.h"
#include "app/keyboard_dlg.h"
#include "keys/layout_settings.h"
#include "lumoui/controls/d_list_box.h"
#include "lumoui/controls/menu_wnd.h"
#include "lumoui/win/win_api.h"
#include "macros/exchange_file.h"
#include "pages/default_names.h"
#include "pages/language_texts.h"
#include "pages/message_texts.h"
#include "pages/page_messages.h"
#include "profiles/profile_exchange_dialogs.h"
#include "profiles/profile_exchange_file.h"
#include "profiles/profile_names.h"
#include "profiles/program_links.h"

namespace {

constexpr int kTooManyProfilesText = 295;
constexpr int kDeleteQuestionText = 290;
constexpr int kDeleteCaptionText = 291;
constexpr int kRejectedNameText = 330;
constexpr int kRejectedNameCaption = 33;
// The default profiles of a new database.
constexpr int kDefaultProfileCount = 3;
// The program menu and the program file dialog.
constexpr int kLinkProgramFileText = 716;
constexpr int kLinkNextProgramText = 717;
constexpr int kUnlinkProgramText = 718;
constexpr int kProgramDialogTitleText = 719;
constexpr int kProgramFilterText = 720;
constexpr int kNotProgramText = 721;
constexpr int kOnlyX11ProgramsText = 722;
constexpr int kProgramMenuWidth = 330;

// The chosen file as the running program names its executable (/proc/<pid>/exe resolves every
// link); empty when it is no program file.
CString ProgramPathOf(const CString& chosen) {
    // canonical resolves every symbolic link, fails on a path that does not exist, and reports
    // through error instead of throwing; the result must also be a regular file this process may
    // execute.
    std::error_code error;
    const std::filesystem::path path =
        std::filesystem::canonical(std::filesystem::path(WideToUtf8(chosen)), error);
    if (error || !std::filesystem::is_regular_file(path, error) ||
        access(path.c_str(), X_OK) != 0) {
        // Any failed check gives an empty string, which LinkProgramFile reports as not a program.
        return {};
    }
    return Utf8ToWide(path.string());
}

}  // namespace

// list and picture may be null: every method that touches the list checks list_ first, and
// EnablePicture checks picture_. loadKeyPage receives the window's current profile after each
// rebuild.
ProfileList::ProfileList(KeyboardDlg& window, LumoUI::DListBox* list, LumoUI::MControl* picture,
                         std::function<void(int)> loadKeyPage)
    : window_(window), list_(list), picture_(picture), loadKeyPage_(std::move(loadKeyPage)) {}

// Stored names are shown through LocalizedProfileName, so a row's text can differ from its stored
// name.
CString ProfileList::DisplayName(const CString& name) {
    return LocalizedProfileName(name, LanguageTexts::Instance());
}

void ProfileList::RebuildProfileList() {
    if (list_ == nullptr) {
        return;
    }
    DeviceDatabase& database = window_.Database();
    // The list is emptied first, so a rebuild never duplicates rows.
    list_->DeleteAllItems();
    std::vector<ProfileRecord> profiles;
    database.ListProfiles(profiles);
    // An empty database gets kDefaultProfileCount profiles named with the language's profile word
    // plus 1, 2 and 3. WriteDefaultConfig runs once, right after the first insert, and that first
    // profile becomes active before the list is read again.
    if (profiles.empty()) {
        const CString word = LanguageTexts::Instance().GetText(kProfileWordText);
        int first = 0;
        for (int n = 1; n <= kDefaultProfileCount; ++n) {
            ProfileRecord record;
            record.name = word + L" " + std::to_wstring(n);
            const int id = database.InsertProfile(record);
            if (n == 1) {
                first = id;
                database.WriteDefaultConfig();
            }
        }
        database.SetActiveProfile(first);
        database.ListProfiles(profiles);
    }
    for (const ProfileRecord& profile : profiles) {
        list_->AddString(DisplayName(profile.name).c_str(), profile.profile, 0);
    }
    // An active id of 0 means none is stored, so the first listed profile is made active and
    // stored. With no profiles at all, current stays 0 and the window's current profile is left
    // unchanged.
    int current = database.GetActiveProfile();
    if (current == 0 && !profiles.empty()) {
        current = profiles.front().profile;
        database.SetActiveProfile(current);
    }
    if (current != 0) {
        window_.SetCurrentProfile(current);
    }
    // A negative row means no row carries that id and nothing is scrolled. loadKeyPage gets the
    // window's current profile rather than current, so it still has a profile when current is 0.
    const int row = list_->SetCurData(current);
    if (row >= 0) {
        list_->EnsureVisible(row);
    }
    EnablePicture(list_->GetCurSel() >= 0);
    loadKeyPage_(window_.CurrentProfile());
}

void ProfileList::AddProfile() {
    if (list_ == nullptr) {
        return;
    }
    // The message reuses the profile word text as its caption.
    if (list_->GetItemCount() >= kMaxProfiles) {
        ShowMessage(kTooManyProfilesText, kProfileWordText);
        return;
    }
    ProfileRecord record;
    // The uniqueness test given here looks names up among the list's row texts, that is, among
    // displayed names.
    record.name = MakeUniqueName(
        LanguageTexts::Instance().GetText(kProfileWordText),
        [this](const CString& name) { return list_->FindString(name.c_str()) >= 0; });
    const int id = window_.Database().InsertProfile(record);
    // An id of 0 or less means the insert failed, and the list is left untouched.
    if (id <= 0) {
        return;
    }
    // The new row shows the generated name as it is, without DisplayName.
    const int row = list_->AddString(record.name.c_str(), id, 0);
    list_->SetCurSel(row);
    EnablePicture(true);
    // A new profile is current but not the stored active one.
    window_.SwitchProfile(id, false);
}

void ProfileList::DeleteProfile() {
    // The last profile can't be deleted: with one row or fewer nothing happens.
    if (list_ == nullptr || list_->GetItemCount() <= 1) {
        return;
    }
    const int row = list_->GetCurSel();
    if (row < 0) {
        return;
    }
    const LanguageTexts& texts = LanguageTexts::Instance();
    // The question comes before anything is touched, so declining leaves both database and list as
    // they were.
    if (ShowMessageBox(texts.GetText(kDeleteQuestionText), window_.GetSafeHwnd(),
                       texts.GetText(kDeleteCaptionText), kMessageBoxOkCancel) == 2) {
        return;
    }
    DeviceDatabase& database = window_.Database();
    // The row leaves the list only after the database delete succeeds, so a failure keeps the two
    // in step.
    if (!database.DeleteProfile(static_cast<int>(list_->GetItemData(row)))) {
        return;
    }
    list_->DeleteItem(row);
    // The row above the deleted one is selected, or the new top row when the top row went. For
    // example, deleting row 0 of 3 selects the former row 1, now at 0. Its data is read after
    // DeleteItem, so it names a remaining profile.
    const int next = row > 0 ? row - 1 : 0;
    list_->SetCurSel(next);
    list_->EnsureVisible(next);
    EnablePicture(true);
    // The deleted profile may have been the stored active one: one profile stays active.
    const bool activeGone = database.GetActiveProfile() == 0;
    window_.SwitchProfile(static_cast<int>(list_->GetItemData(next)), activeGone);
    window_.ShowWaitDialog();
}

void ProfileList::StartRenameProfile() {
    if (list_ != nullptr) {
        list_->ShowEdit();
    }
}

void ProfileList::FinishRenameProfile(int index) {
    // index comes from the list's rename and is checked against the row count.
    if (list_ == nullptr || index < 0 || index >= list_->GetItemCount()) {
        return;
    }
    DeviceDatabase& database = window_.Database();
    const int id = static_cast<int>(list_->GetItemData(index));
    const CString name = list_->GetItemText(index);
    // An empty or banned name is refused with a message. A name the database fails to store also
    // falls through, and in both cases the row shows the stored name again.
    if (!name.empty() && !IsBannedName(name)) {
        if (database.RenameProfile(id, name)) {
            return;
        }
    } else {
        ShowMessage(kRejectedNameText, kRejectedNameCaption);
    }
    // The stored name again.
    CString stored;
    database.GetProfileName(id, stored);
    list_->ModifyItemString(index, DisplayName(stored).c_str());
    list_->UpdateControl(1, 0);
}

void ProfileList::SelectProfile(int index) {
    if (list_ == nullptr) {
        return;
    }
    // A negative index disables the picture and switches nothing.
    EnablePicture(index >= 0);
    if (index < 0 || index >= list_->GetItemCount()) {
        return;
    }
    window_.SwitchProfile(static_cast<int>(list_->GetItemData(index)));
}

void ProfileList::ShowProfile(int profile) {
    if (list_ == nullptr) {
        return;
    }
    // Selects the row of a profile chosen elsewhere without calling SwitchProfile again; an
    // unknown id changes nothing.
    const int row = list_->SetCurData(profile);
    if (row >= 0) {
        list_->EnsureVisible(row);
        EnablePicture(true);
    }
}

int ProfileList::SelectedProfile() const {
    // 0 stands for no list or no selection, the same value the database uses for no active
    // profile, so the menu and link commands stop on it.
    const int row = list_ != nullptr ? list_->GetCurSel() : -1;
    return row >= 0 ? static_cast<int>(list_->GetItemData(row)) : 0;
}

void ProfileList::ShowProgramMenu() {
    const int profile = SelectedProfile();
    if (profile == 0) {
        return;
    }
    POINT cursor{};
    // The menu opens at the mouse cursor.
    GetCursorPos(&cursor);
    // The menu owns itself and goes when it closes.
    auto* menu = new LumoUI::MenuWnd(&window_);
    // A failed Create is cleaned up with DestroyWindow rather than delete, which keeps to the
    // self-owning rule above.
    if (menu->Create(window_.GetSafeHwnd(), CPoint(cursor.x, cursor.y), kProgramMenuMessage, L"",
                     30, kProgramMenuWidth, LumoUI::BackModeFrame) == 0) {
        menu->DestroyWindow();
        return;
    }
    const LanguageTexts& texts = LanguageTexts::Instance();
    menu->AddMenu(texts.GetText(kLinkProgramFileText), kLinkProgramFileCommand, L"", 0, -1);
    menu->AddMenu(texts.GetText(kLinkNextProgramText), kLinkNextProgramCommand, L"", 0, -1);
    // Unlink is offered only when the profile has a stored link.
    if (!ProfileLink(window_.Database(), profile).IsEmpty()) {
        menu->AddMenu(texts.GetText(kUnlinkProgramText), kUnlinkProgramCommand, L"", 0, -1);
    }
    // Where the desktop hides native programs from us, say which ones the links can follow.
    if (!DesktopFollowsEveryProgram()) {
        menu->AddSeparator(kProgramNoteSeparator);
        menu->AddMenu(texts.GetText(kOnlyX11ProgramsText), kProgramNoteRow, L"", 0, -1);
        // The note row is disabled through its id as text, so it can't be chosen as a command.
        menu->SetItemEnable(std::to_wstring(kProgramNoteRow).c_str(), 0);
    }
    menu->ShowModal(SW_SHOWNORMAL);
}

void ProfileList::RunProgramMenuCommand(int command) {
    // The profile is read again from the current selection when the command runs, not kept from
    // when the menu opened.
    const int profile = SelectedProfile();
    if (profile == 0) {
        return;
    }
    switch (command) {
        case kLinkProgramFileCommand:
            LinkProgramFile();
            break;
        case kLinkNextProgramCommand:
            // The program the user switches to next; the profile comes in force with it.
            window_.ProgramProfiles().LinkNextProgram(profile);
            break;
        case kUnlinkProgramCommand:
            UnlinkProfile(window_.Database(), profile);
            // Unlinking also cancels a pending next-program link, by passing 0, but only when that
            // link is for this profile.
            if (window_.ProgramProfiles().WaitingLink() == profile) {
                window_.ProgramProfiles().LinkNextProgram(0);
            }
            break;
        default:
            break;
    }
}

bool ProfileList::LinkProgramFile() {
    const int profile = SelectedProfile();
    if (profile == 0) {
        return false;
    }
    const LanguageTexts& texts = LanguageTexts::Instance();
    FileDialogRequest request;
    request.kind = FileDialogKind::kOpen;
    request.title = texts.GetText(kProgramDialogTitleText);
    // A single filter matches every file name.
    request.filters = {{texts.GetText(kProgramFilterText), L"*"}};
    const std::optional<CString> chosen =
        ChooseExchangeFile(window_.GetSafeHwnd(), request, kLinkProgramFileText);
    if (!chosen) {
        return false;
    }
    const CString path = ProgramPathOf(*chosen);
    if (path.empty()) {
        ShowMessage(kNotProgramText, kLinkProgramFileText);
        return false;
    }
    // The link stores the resolved path, no window class and serial 0.
    return LinkProfile(window_.Database(), profile, {.exePath = path, .wmClass = {}, .serial = 0});
}

bool ProfileList::ExportProfile() {
    if (list_ == nullptr) {
        return false;
    }
    // Without a selected row the user is told, and false is returned.
    const int row = list_->GetCurSel();
    if (row < 0) {
        ShowMessage(kNoProfileSelectedText, kNoProfileSelectedCaption);
        return false;
    }
    // The row text, possibly a localized name, is the name the dialog and the exported file
    // receive.
    const CString name = list_->GetItemText(row);
    const int id = static_cast<int>(list_->GetItemData(row));
    const std::optional<CString> path = ChooseExchangeFile(
        window_.GetSafeHwnd(), ProfileExportDialog(LanguageTexts::Instance(), name),
        kExportCaptionText);
    if (!path) {
        return false;
    }
    const ExchangeMessage failure =
        ExportFailureMessage(ExportProfileFile(window_.Database(), id, name, *path));
    // A failed export is reported but still returns true; false means only that nothing was
    // attempted, because there was no list, no row or the dialog was cancelled.
    if (failure.text != 0) {
        ShowMessage(failure.text, failure.caption);
    }
    return true;
}

bool ProfileList::ImportProfile() {
    if (list_ == nullptr) {
        return false;
    }
    const std::optional<CString> path = ChooseExchangeFile(
        window_.GetSafeHwnd(), ProfileImportDialog(LanguageTexts::Instance()), kImportCaptionText);
    if (!path) {
        return false;
    }
    // The import is given the current layout model's key positions.
    const ProfileImportResult imported =
        ImportProfileFile(window_.Database(), *path, window_.Layouts().Model()->positions);
    const ExchangeMessage failure =
        ImportFailureMessage(ExchangeFileKind::kProfile, imported.status);
    // A failed import returns true after its message, as export does, and adds nothing to the
    // list.
    if (failure.text != 0) {
        ShowMessage(failure.text, failure.caption);
        return true;
    }
    if (!imported.macros.empty()) {
        // The macro page lists the new macros.
        window_.RefreshPages(kMacroPageBit);
    }
    // The new row shows the imported profile, becomes selected, and the window switches to that
    // profile.
    const int row = list_->AddString(DisplayName(imported.name).c_str(), imported.profileId, 0);
    list_->SetCurSel(row);
    EnablePicture(true);
    window_.SwitchProfile(imported.profileId);
    return true;
}

void ProfileList::ApplyTexts() {
    if (list_ == nullptr) {
        return;
    }
    DeviceDatabase& database = window_.Database();
    // Each row is redrawn from its stored name through DisplayName, so localized names follow the
    // current language; a row whose name can't be read keeps its text.
    for (int row = 0; row < list_->GetItemCount(); ++row) {
        CString name;
        if (database.GetProfileName(static_cast<int>(list_->GetItemData(row)), name)) {
            list_->ModifyItemString(row, DisplayName(name).c_str());
        }
    }
    list_->UpdateControl(1, 0);
}

void ProfileList::ShowMessage(int text, int caption) {
    // Message boxes are owned by the main window.
    ShowTextMessage(window_.GetSafeHwnd(), text, caption);
}

void ProfileList::EnablePicture(bool enabled) {
    if (picture_ != nullptr) {
        picture_->SetEnabled(enabled ? 1 : 0);
    }
}

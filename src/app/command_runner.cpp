/*
 * Carries out a command-line command against the running window. Run waits for queued keyboard
 * work to drain and applies the command on the window thread through Apply. After a successful
 * command it waits again for the work that command queued. Apply requires a connected catalogued
 * keyboard and dispatches to one handler per kind, and the handlers reuse the pages' own lists and
 * actions. Each reply carries an exit code, output text and error text.
 */
#include "app/command_runner.h"

#include <vector>

#include "app/keyboard_dlg.h"
#include "keys/layout_settings.h"
#include "lumoui/controls/d_list_box.h"
#include "os/case_insensitive.h"
#include "pages/light_page.h"
#include "pages/profile_list.h"
#include "pages/settings_page.h"
#include "profiles/profile_exchange_file.h"

namespace {

constexpr const char* kPrefix = "brimlow: ";

// A failure puts the prefixed message, ended with a newline, in the error text and leaves the
// output empty.
CommandReply Failure(int exitCode, const std::string& message) {
    return {exitCode, "", kPrefix + message + "\n"};
}

std::string Quoted(const CString& text) {
    return "'" + WideToUtf8(text) + "'";
}

// "3" as a row number from 1 to `count`; 0 for anything else.
int RowNumber(const CString& text, int count) {
    // At most four digits, so the number cannot overflow. Example with count 5: "3" gives 3, while
    // "0", "7", "1a" and an empty text give 0.
    if (text.empty() || text.size() > 4) {
        return 0;
    }
    int number = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return 0;
        }
        number = number * 10 + (c - L'0');
    }
    return number >= 1 && number <= count ? number : 0;
}

}  // namespace

CommandReply CommandRunner::Run(const ProgramCommand& command) {
    if (!window_.WaitForQueuedWork(kWorkLimit)) {
        return Failure(kExitFailed, "the keyboard is busy; try again");
    }
    // If RunOnWindowThread returns without running the lambda, this reply is the one returned.
    CommandReply reply{kExitFailed, "", std::string(kPrefix) + "the program is ending\n"};
    window_.RunOnWindowThread([&] { reply = Apply(command); });
    // Only a successful command waits a second time, for the writes it queued; a failed command
    // returns at once.
    if (reply.exitCode == kExitDone && !window_.WaitForQueuedWork(kWorkLimit)) {
        return Failure(kExitFailed, "the keyboard was not written in time");
    }
    return reply;
}

CommandReply CommandRunner::Apply(const ProgramCommand& command) {
    if (!window_.IsDevicePresent() || !window_.IsCatalogueDeviceConnected()) {
        return Failure(kExitNoKeyboard, "no keyboard is connected");
    }
    const std::vector<std::string>& arguments = command.arguments;
    // A missing argument becomes an empty string rather than an error; ParseCommandLine already
    // requires each command's count.
    const auto argument = [&](size_t index) {
        return index < arguments.size() ? Utf8ToWide(arguments[index]) : CString();
    };
    switch (command.kind) {
        case ProgramCommandKind::kList:
            return List();
        case ProgramCommandKind::kApplyProfile:
            return ApplyProfile(argument(0));
        case ProgramCommandKind::kExportProfile:
            return ExportProfile(argument(0), arguments.size() > 1 ? arguments[1] : "");
        case ProgramCommandKind::kImportProfile:
            return ImportProfile(arguments.empty() ? "" : arguments[0]);
        case ProgramCommandKind::kSetLight:
            return SetLight(argument(0));
        case ProgramCommandKind::kFactoryReset:
            return FactoryReset();
        // kNone leaves the switch and ends as a usage failure.
        case ProgramCommandKind::kNone:
            break;
    }
    return Failure(kExitUsage, "no command");
}

CommandReply CommandRunner::List() {
    std::string text = "Keyboard: " + WideToUtf8(window_.Layouts().Model()->keyboardName) + "\n";
    text += "Profiles:\n";
    std::vector<ProfileRecord> profiles;
    window_.Database().ListProfiles(profiles);
    // Profiles appear in the order the database lists them, under their display names, and the
    // current one is marked with '*'.
    for (const ProfileRecord& profile : profiles) {
        text += (profile.profile == window_.CurrentProfile() ? "* " : "  ") +
                WideToUtf8(ProfileList::DisplayName(profile.name)) + "\n";
    }
    // The modes as the light page lists them for the current profile, numbered.
    const LightPage* page = window_.FindPage<LightPage>();
    // The modes are read from the light page's list control, so the numbers and the marked row
    // match what the page shows; without that page the section is left out.
    auto* modes =
        page != nullptr ? page->Controls().Get<LumoUI::DListBox>(LightPage::kModeListId) : nullptr;
    if (modes != nullptr) {
        text += "Light modes:\n";
        for (int row = 0; row < modes->GetItemCount(); ++row) {
            text += (row == modes->GetCurSel() ? "* " : "  ") + std::to_string(row + 1) + " " +
                    WideToUtf8(modes->GetItemText(row)) + "\n";
        }
    }
    return {kExitDone, text, ""};
}

int CommandRunner::FindProfile(const CString& name, CString& shownName) {
    std::vector<ProfileRecord> profiles;
    window_.Database().ListProfiles(profiles);
    for (const ProfileRecord& profile : profiles) {
        const CString shown = ProfileList::DisplayName(profile.name);
        // Both the stored name and the display name must match exactly; the first match wins and
        // sets shownName.
        if (name == profile.name || name == shown) {
            shownName = shown;
            return profile.profile;
        }
    }
    return 0;
}

CommandReply CommandRunner::ApplyProfile(const CString& name) {
    CString shown;
    const int profile = FindProfile(name, shown);
    if (profile == 0) {
        return Failure(kExitNotFound, "no profile named " + Quoted(name));
    }
    if (!window_.SwitchProfile(profile)) {
        return Failure(kExitFailed, "the profile " + Quoted(name) + " cannot be applied");
    }
    return {};
}

CommandReply CommandRunner::ExportProfile(const CString& name, const std::string& file) {
    CString shown;
    const int profile = FindProfile(name, shown);
    if (profile == 0) {
        return Failure(kExitNotFound, "no profile named " + Quoted(name));
    }
    // The file is written with the display name that was found, not the name that was typed.
    if (ExportProfileFile(window_.Database(), profile, shown, Utf8ToWide(file)) !=
        ExchangeFileStatus::kDone) {
        return Failure(kExitFailed, "cannot write " + file);
    }
    return {};
}

CommandReply CommandRunner::ImportProfile(const std::string& file) {
    const ProfileImportResult imported = ImportProfileFile(window_.Database(), Utf8ToWide(file),
                                                           window_.Layouts().Model()->positions);
    // Unreadable and oversize files share one exit code, as do malformed and foreign ones, and
    // differ only in the message; every other status counts as a storage failure.
    switch (imported.status) {
        case ExchangeFileStatus::kDone:
            break;
        case ExchangeFileStatus::kUnreadable:
        case ExchangeFileStatus::kTooLarge:
            return Failure(kExitBadFile, "cannot read " + file);
        case ExchangeFileStatus::kMalformed:
        case ExchangeFileStatus::kForeign:
            return Failure(kExitBadFile, file + " is not a profile file");
        default:
            return Failure(kExitFailed, "the profile of " + file + " could not be stored");
    }
    // As the profile list's import: the lists show the new profile and its macros, and it
    // becomes the current one.
    window_.RefreshPages(kKeyPageBit | kMacroPageBit);
    window_.SwitchProfile(imported.profileId);
    return {kExitDone, "Imported " + Quoted(ProfileList::DisplayName(imported.name)) + "\n", ""};
}

CommandReply CommandRunner::SetLight(const CString& mode) {
    LightPage* page = window_.FindPage<LightPage>();
    auto* modes =
        page != nullptr ? page->Controls().Get<LumoUI::DListBox>(LightPage::kModeListId) : nullptr;
    if (modes == nullptr) {
        return Failure(kExitNotFound, "this keyboard has no light modes");
    }
    // The text is tried first as the 1-based row that --list shows, and only when it is no valid
    // row is it matched by name, ignoring case. Example with 5 modes: "2" picks row 1, while "9"
    // gives -1 and falls through to a name match.
    int row = RowNumber(mode, modes->GetItemCount()) - 1;
    // The loop stops at the first match, because a row of 0 or more ends it.
    for (int n = 0; row < 0 && n < modes->GetItemCount(); ++n) {
        if (EqualIgnoringCase(modes->GetItemText(n), mode)) {
            row = n;
        }
    }
    if (row < 0) {
        return Failure(kExitNotFound, "no light mode named " + Quoted(mode));
    }
    // As a click on the mode's row.
    modes->SetCurSel(row);
    page->SelectMode();
    return {};
}

CommandReply CommandRunner::FactoryReset() {
    SettingsPage* page = window_.FindPage<SettingsPage>();
    if (page == nullptr) {
        return Failure(kExitFailed, "the reset is not available");
    }
    page->ResetToFactory();
    return {};
}

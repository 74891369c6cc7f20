/*
 * Stores the link a profile keeps in its app column as three lines: path, window class and serial.
 * It also parses that text back and matches links against a window's identity. LinkProfile gives a
 * new link one more than the highest serial among linked profiles. FindLinkedProfile then prefers
 * the highest serial among the links covering a window. Every lookup reads the profile list from
 * the database again.
 */
#include "profiles/program_links.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "os/case_insensitive.h"

namespace {

bool HasLineBreak(const CString& text) {
    return text.find_first_of(L"\r\n") != CString::npos;
}

// The profiles marked linked whose app column parses to a link with a path or a class.
std::vector<ProfileRecord> LinkedProfiles(DeviceDatabase& database) {
    std::vector<ProfileRecord> profiles;
    database.ListProfiles(profiles);
    std::erase_if(profiles,
                  [](const ProfileRecord& record) { return LinkOfProfile(record).IsEmpty(); });
    return profiles;
}

}  // namespace

CString FormatProgramLink(const ProgramLink& link) {
    return link.exePath + L"\n" + link.wmClass + L"\n" + std::to_wstring(link.serial);
}

// For example "/usr/bin/app\nApp\n12" gives that path, class "App" and serial 12. Fewer than two
// line breaks gives an empty link. So does a third line, because everything after the second break
// must be one to nine digits, which also keeps stoi within int.
ProgramLink ParseProgramLink(const CString& app) {
    const size_t first = app.find(L'\n');
    const size_t second = first == CString::npos ? CString::npos : app.find(L'\n', first + 1);
    if (second == CString::npos) {
        return {};
    }
    ProgramLink link;
    link.exePath = app.substr(0, first);
    link.wmClass = app.substr(first + 1, second - first - 1);
    const CString serial = app.substr(second + 1);
    if (serial.empty() || serial.size() > 9 ||
        serial.find_first_not_of(L"0123456789") != CString::npos) {
        return {};
    }
    link.serial = std::stoi(serial);
    if (!link.exePath.empty() && link.exePath.front() != L'/') {
        return {};
    }
    return link;
}

ProgramLink LinkOfProfile(const ProfileRecord& record) {
    return record.type == kLinkedProfileType ? ParseProgramLink(record.app) : ProgramLink{};
}

ProgramLink LinkOfWindow(const WindowIdentity& window) {
    return {
        .exePath = Utf8ToWide(window.exePath), .wmClass = Utf8ToWide(window.wmClass), .serial = 0};
}

// Same path with classes "" and "Foo" covers; same path with "Foo" and "bar" does not. Different
// paths never cover. When either path is empty, the classes decide, compared without case, and two
// empty classes never match.
bool LinkCovers(const ProgramLink& link, const WindowIdentity& window) {
    const ProgramLink other = LinkOfWindow(window);
    if (!link.exePath.empty() && !other.exePath.empty()) {
        if (link.exePath != other.exePath) {
            return false;
        }
        return link.wmClass.empty() || other.wmClass.empty() ||
               EqualIgnoringCase(link.wmClass, other.wmClass);
    }
    return !link.wmClass.empty() && !other.wmClass.empty() &&
           EqualIgnoringCase(link.wmClass, other.wmClass);
}

bool ExecutableExists(const CString& path) {
    struct stat info {};
    if (stat(WideToUtf8(path).c_str(), &info) == 0) {
        return true;
    }
    // Any other stat failure, such as EACCES, counts as existing, so an unreadable path does not
    // get its link removed.
    return errno != ENOENT && errno != ENOTDIR;
}

bool LinkProfile(DeviceDatabase& database, int profile, const ProgramLink& link) {
    // These checks mirror ParseProgramLink, so the stored text reads back as the same link: a line
    // break would shift the three lines.
    if (link.IsEmpty() || HasLineBreak(link.exePath) || HasLineBreak(link.wmClass) ||
        (!link.exePath.empty() && link.exePath.front() != L'/')) {
        return false;
    }
    CString name;
    if (!database.GetProfileName(profile, name)) {
        return false;
    }
    // The first link ever gets serial 1. The profile's own old serial counts too, so relinking
    // puts it after all others.
    int serial = 0;
    for (const ProfileRecord& record : LinkedProfiles(database)) {
        serial = std::max(serial, LinkOfProfile(record).serial);
    }
    ProgramLink stored = link;
    stored.serial = serial + 1;
    return database.SetProfileLink(profile, FormatProgramLink(stored), kLinkedProfileType);
}

bool UnlinkProfile(DeviceDatabase& database, int profile) {
    // With type 0, LinkOfProfile reads the profile as unlinked.
    return database.SetProfileLink(profile, CString(), 0);
}

ProgramLink ProfileLink(DeviceDatabase& database, int profile) {
    std::vector<ProfileRecord> profiles;
    database.ListProfiles(profiles);
    for (const ProfileRecord& record : profiles) {
        if (record.profile == profile) {
            return LinkOfProfile(record);
        }
    }
    return {};
}

int UnlinkVanishedPrograms(DeviceDatabase& database, const FileExists& exists) {
    int unlinked = 0;
    for (const ProfileRecord& record : LinkedProfiles(database)) {
        const ProgramLink link = LinkOfProfile(record);
        // Links with only a window class have no file to check and are kept. A profile is counted
        // only when the database update succeeds.
        if (!link.exePath.empty() && !exists(link.exePath) &&
            UnlinkProfile(database, record.profile)) {
            ++unlinked;
        }
    }
    return unlinked;
}

int FindLinkedProfile(DeviceDatabase& database, const WindowIdentity& window) {
    if (window.IsEmpty()) {
        return 0;
    }
    int found = 0;
    int latest = -1;
    for (const ProfileRecord& record : LinkedProfiles(database)) {
        const ProgramLink link = LinkOfProfile(record);
        // Serials only grow, so the covering link with the highest serial wins. Starting from -1
        // lets a serial of 0 match too, and among equal serials the first in list order stays.
        if (link.serial > latest && LinkCovers(link, window)) {
            found = record.profile;
            latest = link.serial;
        }
    }
    return found;
}

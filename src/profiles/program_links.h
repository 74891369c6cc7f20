// Profiles linked to programs: the link a profile keeps in its `app` column (`type` 1 marks a
// linked profile), which windows it covers, and finding the profile for the active window.
//
// The `app` column holds the program's executable path, its window class and the link's serial
// number, one to a line. The path decides where both it and the window's are known; where both
// classes are known too they must agree, so that programs run by one interpreter (python, java)
// are told apart. Without a path on either side the class decides. Two links covering one
// window: the one made last wins.
#pragma once

#include <functional>

#include "lumoui/base/cstring.h"
#include "os/active_window_source.h"
#include "storage/device_database.h"

inline constexpr int kLinkedProfileType = 1;

struct ProgramLink {
    CString exePath;
    CString wmClass;
    // Links made later have higher numbers.
    int serial = 0;

    bool IsEmpty() const { return exePath.empty() && wmClass.empty(); }
    bool operator==(const ProgramLink&) const = default;
};

CString FormatProgramLink(const ProgramLink& link);
// An empty link for a column that holds none (or nothing readable).
ProgramLink ParseProgramLink(const CString& app);
// The link of a profile record; empty unless it is marked linked.
ProgramLink LinkOfProfile(const ProfileRecord& record);
// The link a window's identity makes (serial 0).
ProgramLink LinkOfWindow(const WindowIdentity& window);
bool LinkCovers(const ProgramLink& link, const WindowIdentity& window);

// Whether a file exists; tests replace it.
using FileExists = std::function<bool(const CString& path)>;
// True unless the path is known not to exist (a file we may not look at still counts).
bool ExecutableExists(const CString& path);

// Links `profile` to a program, after every link made so far. False for an empty link, a path
// that is not absolute or has a line break, or a profile the database does not hold.
bool LinkProfile(DeviceDatabase& database, int profile, const ProgramLink& link);
bool UnlinkProfile(DeviceDatabase& database, int profile);
// The profile's link; empty when it has none.
ProgramLink ProfileLink(DeviceDatabase& database, int profile);
// Unlinks every profile whose program's executable is gone; how many.
int UnlinkVanishedPrograms(DeviceDatabase& database, const FileExists& exists = ExecutableExists);
// The profile linked to `window`'s program (the latest link covering it), or 0.
int FindLinkedProfile(DeviceDatabase& database, const WindowIdentity& window);

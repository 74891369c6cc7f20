// The desktop's autostart entry of the program, in place of the Run value: a desktop entry
// $XDG_CONFIG_HOME/autostart/<program name>.desktop that starts the program at login.
#pragma once

#include <optional>
#include <string>

#include "lumoui/base/cstring.h"

class AutostartEntry {
public:
    // The entry of the program named `programName` (made safe as one file name).
    explicit AutostartEntry(const CString& programName);

    // The entry's file.
    const std::string& Path() const { return path_; }
    // Whether the entry is there.
    bool Exists() const;
    // Writes the entry that starts `executable` (an absolute path) with no arguments,
    // replacing the file whole. False when the path has no form in a desktop entry (a line
    // break) or the file cannot be written; an entry there before then stays as it was.
    bool Write(const CString& executable) const;
    // Removes the entry; true when none is left. Without an entry nothing changes.
    bool Remove() const;

private:
    CString name_;
    std::string path_;
};

// The Exec value that runs `path` with no arguments: quoted when it holds a character the
// desktop entry rules reserve, with '"', '`', '$' and '\' escaped inside the quotes, then
// escaped as a string value ('\' doubled) with '%' doubled. None for a path with a line
// break or a control character, which an Exec line cannot carry.
std::optional<std::string> DesktopExecValue(const std::string& path);

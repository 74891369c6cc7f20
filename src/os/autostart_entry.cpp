/*
 * Manages a desktop autostart entry: a .desktop file, named after the program, in the autostart
 * folder of the user's config home. Write turns the executable path into an Exec value, writes the
 * file under a temporary name and renames it into place. Exists and Remove test and delete the
 * same path.
 */
#include "os/autostart_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "os/fd_io.h"
#include "os/folders.h"
#include "os/safe_file_name.h"
#include "os/unique_fd.h"
#include "os/xdg_folders.h"

namespace {

// A path containing any of these characters is wrapped in double quotes in the Exec value.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// The temporary file sits beside the target and carries the process id in its name. After the file
// is written and synced, it is renamed over the target. On any failure the temporary file is
// removed and the result is false.
bool WriteReplacing(const std::string& target, const std::string& text) {
    const std::string temporary = target + ".tmp" + std::to_string(getpid());
    bool written = false;
    {
        UniqueFd file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (!file.IsValid()) {
            return false;
        }
        // The descriptor is closed inside the block, before the rename, and a failed close counts
        // as a failed write.
        written = WriteAll(file.Get(), text) && fsync(file.Get()) == 0 && file.Close();
    }
    if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

// A path holding a control character or 0x7F gives nothing. For example, /opt/app/run passes
// unchanged, while a$b is quoted with a backslash before the $, and that backslash is then
// doubled, giving "a\\$b".
std::optional<std::string> DesktopExecValue(const std::string& path) {
    for (const char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return std::nullopt;
        }
    }
    std::string argument;
    if (path.find_first_of(kReserved) == std::string::npos) {
        argument = path;
    } else {
        argument = "\"";
        for (const char c : path) {
            // Inside the quotes, only these four characters get a backslash.
            if (c == '"' || c == '`' || c == '$' || c == '\\') {
                argument += '\\';
            }
            argument += c;
        }
        argument += '"';
    }
    // The value is a string: its backslashes are escaped once more; '%' starts a field code.
    std::string value;
    for (const char c : argument) {
        if (c == '\\') {
            value += "\\\\";
        } else if (c == '%') {
            value += "%%";
        } else {
            value += c;
        }
    }
    return value;
}

AutostartEntry::AutostartEntry(const CString& programName)
    : name_(programName),
      path_(WideToUtf8(UserConfigHome() + L"autostart/" + SafeFileNameComponent(programName) +
                       L".desktop")) {}

bool AutostartEntry::Exists() const {
    struct stat info {};
    // Only a regular file counts; a folder or a failed stat gives false.
    return stat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool AutostartEntry::Write(const CString& executable) const {
    const std::optional<std::string> exec = DesktopExecValue(WideToUtf8(executable));
    if (!exec) {
        return false;
    }
    // The name is shown by the desktop's session settings; a line break would end the line.
    std::string name;
    for (const char c : WideToUtf8(name_)) {
        name += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    const std::string text = "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + *exec +
                             "\nTerminal=false\nNoDisplay=true\n";
    // The folder part of path_ including its final slash, created before the file is written.
    const std::string folder = path_.substr(0, path_.rfind('/') + 1);
    return CreateFolderPath(Utf8ToWide(folder)) && WriteReplacing(path_, text);
}

bool AutostartEntry::Remove() const {
    // A file that is already gone counts as removed.
    return unlink(path_.c_str()) == 0 || errno == ENOENT;
}

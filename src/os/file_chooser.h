// The system's file dialog: what the program asks of it and what it answers. A chooser shows
// one dialog and waits for it; the desktop's choosers are the FileChooser portal and zenity
// (desktop_file_chooser.h), and ShowFileDialog (file_dialog.h) runs one modally over a window.
#pragma once

#include <stop_token>
#include <vector>

#include "lumoui/base/cstring.h"

struct FileFilter {
    CString name;     // as shown, "Macro (*.xml)"
    CString pattern;  // a glob pattern, "*.xml"

    bool operator==(const FileFilter&) const = default;
};

enum class FileDialogKind {
    kOpen,
    // Asks before an existing file is chosen to be overwritten.
    kSave,
};

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::kOpen;
    CString title;
    // The first filter is the one in force when the dialog opens.
    std::vector<FileFilter> filters;
    // The file name offered in a save dialog; empty for none.
    CString suggestedName;
    // The window the dialog belongs to, as other programs name it ("x11:<hexadecimal id>");
    // empty for none.
    CString parentWindow;

    bool operator==(const FileDialogRequest&) const = default;
};

enum class FileDialogOutcome {
    kChosen,
    kCancelled,
    // No dialog could be shown: no chooser runs on this desktop.
    kUnavailable,
};

struct FileDialogResult {
    FileDialogOutcome outcome = FileDialogOutcome::kCancelled;
    // The chosen file's full path, and its title: the name without its folder (FileTitleOf).
    CString path;
    CString title;

    bool operator==(const FileDialogResult&) const = default;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;

    // Shows the dialog and waits until the user closes it. A stop request closes the dialog
    // and answers kCancelled. May run on any thread.
    virtual FileDialogResult Choose(const FileDialogRequest& request, std::stop_token stop) = 0;
};

// The file title of a path: its last component, at most 256 characters.
CString FileTitleOf(const CString& path);

// A chosen path with its title.
FileDialogResult ChosenFile(const CString& path);

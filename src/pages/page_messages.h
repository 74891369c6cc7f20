// What the pages' lists ask and tell the user: a text of the language file in a message box, and
// the file to export to or import from.
#pragma once

#include <optional>

#include "lumoui/base/cstring.h"
#include "lumoui/win/win_types.h"
#include "os/file_chooser.h"

// Shows text number `text` under caption number `caption` with an OK button, owned by `owner`.
void ShowTextMessage(HWND owner, int text, int caption);

// Shows the file dialog of `request` and returns the chosen path; nothing when the user cancels.
// Where the desktop offers no file dialog, says so under caption number `caption` first.
std::optional<CString> ChooseExchangeFile(HWND owner, FileDialogRequest request, int caption);

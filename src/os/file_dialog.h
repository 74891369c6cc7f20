// The program's file dialog, shown for one of its windows like a modal dialog: the window is
// disabled while the dialog is open and the calling thread keeps handling its messages.
#pragma once

#include <memory>

#include "lumoui/win/win_types.h"
#include "os/file_chooser.h"

// The chooser the program's dialogs use: the desktop's (DesktopFileChooser) unless another was
// installed.
FileChooser& ProgramFileChooser();
// Installs `chooser` for the program's dialogs (tests, scripted runs); none brings back the
// desktop's. Only while no dialog is open.
void SetProgramFileChooser(std::unique_ptr<FileChooser> chooser);

// Shows the dialog of `request` for `owner` (none for no window) and returns when it is
// closed. The owner names the dialog's parent and is disabled meanwhile; messages of the
// calling thread go on being handled. A WM_QUIT arriving meanwhile closes the dialog
// (kCancelled) and is posted again for the loop that called.
FileDialogResult ShowFileDialog(HWND owner, FileDialogRequest request);

// The file dialog of zenity, for desktops where no FileChooser portal answers: run as a
// helper program that prints the chosen path.
#pragma once

#include <string>
#include <vector>

#include "os/file_chooser.h"

class ZenityFileChooser final : public FileChooser {
public:
    // `program`: the zenity to run, looked up on PATH.
    explicit ZenityFileChooser(std::string program = "zenity");

    // kUnavailable without a display (DISPLAY, WAYLAND_DISPLAY) and when zenity cannot be
    // started or fails, kCancelled when the user closes it without a file.
    FileDialogResult Choose(const FileDialogRequest& request, std::stop_token stop) override;

    // The command line for a request: file selection with its title and filters; a save
    // dialog asks before overwriting and offers the suggested name.
    std::vector<std::string> Arguments(const FileDialogRequest& request) const;

private:
    std::string program_;
};

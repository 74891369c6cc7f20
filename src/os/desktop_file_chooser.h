// The file dialog of the desktop the program runs on: the FileChooser portal, and zenity
// where no portal answers.
#pragma once

#include "os/portal_file_chooser.h"
#include "os/zenity_file_chooser.h"

class DesktopFileChooser final : public FileChooser {
public:
    DesktopFileChooser() = default;
    DesktopFileChooser(PortalFileChooser portal, ZenityFileChooser zenity);

    // The portal's answer; zenity's when the portal is unavailable. kUnavailable when neither
    // can show a dialog.
    FileDialogResult Choose(const FileDialogRequest& request, std::stop_token stop) override;

private:
    PortalFileChooser portal_;
    ZenityFileChooser zenity_;
};

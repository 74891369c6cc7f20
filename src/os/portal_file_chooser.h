// The desktop's file dialog through the FileChooser portal (org.freedesktop.portal.FileChooser)
// on the session bus: OpenFile or SaveFile, then the answer as the Response signal of the
// request object the call returns.
#pragma once

#include <string>

#include "os/file_chooser.h"

class PortalFileChooser final : public FileChooser {
public:
    // `busAddress`: the bus to talk on; empty for the session bus (SessionBusAddress).
    explicit PortalFileChooser(std::string busAddress = {});

    // kUnavailable when there is no session bus, no portal on it, or no FileChooser in the
    // portal, or when the portal goes away before it answers. A save dialog's backend asks
    // before overwriting.
    FileDialogResult Choose(const FileDialogRequest& request, std::stop_token stop) override;

    // DBUS_SESSION_BUS_ADDRESS, else the bus socket in XDG_RUNTIME_DIR; empty when there is
    // neither. No bus is ever started for the program.
    static std::string SessionBusAddress();

private:
    std::string busAddress_;
};

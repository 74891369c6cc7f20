#include "os/desktop_file_chooser.h"

#include <utility>

DesktopFileChooser::DesktopFileChooser(PortalFileChooser portal, ZenityFileChooser zenity)
    : portal_(std::move(portal)), zenity_(std::move(zenity)) {}

FileDialogResult DesktopFileChooser::Choose(const FileDialogRequest& request,
                                            std::stop_token stop) {
    FileDialogResult result = portal_.Choose(request, stop);
    if (result.outcome == FileDialogOutcome::kUnavailable && !stop.stop_requested()) {
        result = zenity_.Choose(request, stop);
    }
    return result;
}

// What the settings page's two update buttons do when clicked, from what the checks learnt.
// The download starts only from here: the checks only set the buttons' update status.
#pragma once

#include "update/update_state.h"

struct UpdateButtonReply {
    enum class Action {
        QueueDownload,  // queue the download command at once
        Confirm,        // ask (OK and Cancel); OK queues the download command
        Inform,         // a message with one button; nothing is downloaded
    };
    Action action = Action::Inform;
    // Language text numbers of the message and its caption.
    int text = 0;
    int caption = 0;
};

// A known newer program version downloads at once; otherwise text 175 under caption 156.
UpdateButtonReply ProgramButtonReply(const UpdateSnapshot& known);
// A known newer firmware asks with text 176 under caption 157 before CMD_DOWNLOAD_FIRMWARE_UPDATE
// is queued; otherwise text 178 says no newer firmware is known.
UpdateButtonReply FirmwareButtonReply(const UpdateSnapshot& known);

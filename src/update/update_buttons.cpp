/*
 * Chooses each update button's reply from an UpdateSnapshot. The program button downloads at once
 * when a newer program is known, while the firmware button asks first. Both show a one-button
 * message otherwise.
 */
#include "update/update_buttons.h"

namespace {

constexpr int kProgramCaption = 156;
constexpr int kFirmwareCaption = 157;
constexpr int kNoProgramUpdateText = 175;
constexpr int kFirmwareConfirmText = 176;
constexpr int kNoFirmwareUpdateText = 178;

}  // namespace

UpdateButtonReply ProgramButtonReply(const UpdateSnapshot& known) {
    if (known.programUpdateKnown) {
        return {UpdateButtonReply::Action::QueueDownload, 0, 0};
    }
    return {UpdateButtonReply::Action::Inform, kNoProgramUpdateText, kProgramCaption};
}

UpdateButtonReply FirmwareButtonReply(const UpdateSnapshot& known) {
    // A known firmware update also needs a version. When the flag is set but the version is empty,
    // the no-update message is shown.
    if (known.firmwareUpdateKnown && !known.latestFirmwareVersion.empty()) {
        return {UpdateButtonReply::Action::Confirm, kFirmwareConfirmText, kFirmwareCaption};
    }
    return {UpdateButtonReply::Action::Inform, kNoFirmwareUpdateText, kFirmwareCaption};
}

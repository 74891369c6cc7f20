// The worker: the command queue, the device refresh and connection state, the writes to the
// keyboard, light streaming and macro playback. Runs on the worker thread.
#include "app/keyboard_dlg.h"
#include "lighting/stream_grid.h"
#include "lumoui/win/win_api.h"

namespace {

// PauseAfterWrite sleeps this long through the device's sleeper after each single write command
// (keys, light, key colours, factory reset); CMD_WRITE_ALL only queues writes and does not pause.
constexpr auto kPauseAfterWrite = std::chrono::milliseconds(100);
// A bit of the light record's config_func: QueueProfileWrites considers writing the per-key
// colours only when the mode's record has it set.
constexpr int kPerKeyColours = 0x100;

}  // namespace

// Types 1 up to kSecondFamilyFirstType - 1; 0 and negative types belong to neither family, so the
// write methods send nothing for them.
bool KeyboardDlg::IsFirstFamily() const {
    const int type = deviceType_;
    return type > 0 && type < kSecondFamilyFirstType;
}

// From kSecondFamilyFirstType to 299 inclusive; a type above 299 is in neither family.
bool KeyboardDlg::IsSecondFamily() const {
    const int type = deviceType_;
    return type >= kSecondFamilyFirstType && type <= 299;
}

// One pass of the worker, serialised by stepLock_: a pending active-window switch first, then at
// most one queued command, or else one stream frame, and a queued macro after either.
void KeyboardDlg::ThreadStep() {
    const std::lock_guard step(stepLock_);
    if (suspended_) {
        return;
    }
    // The latest active window only: a storm of focus changes makes one switch per step, whose
    // writes this step starts on at once.
    WindowIdentity window;
    if (programProfiles_.TakePending(window)) {
        // RunOnWindowThread returns only after the lambda ran, directly or through SendMessageW,
        // which waits, so capturing the local window by reference holds for the call.
        RunOnWindowThread([&] { FollowActiveWindow(window); });
    }
    int command = 0;
    // Begin leaves the command at the front; RunCommand pops it only after it ran, so
    // queue_.IsEmpty stays false meanwhile and a wait dialog keeps waiting.
    if (queue_.Begin(command)) {
        RunCommand(command);
    } else if (ShouldStream()) {
        StreamStep();
    }
    if (softwareKeys_->HasQueuedMacro()) {
        softwareKeys_->PlayQueuedMacro(database_);
    }
}

// Mirrors ThreadStep: suspended_ means no more work whatever is pending.
bool KeyboardDlg::HasMoreWork() {
    return !suspended_ && (!queue_.IsEmpty() || softwareKeys_->HasQueuedMacro() || ShouldStream() ||
                           programProfiles_.HasPending());
}

// A command that is not a worker command is popped unrun; one that needs the keyboard runs only
// with a device present and a catalogue device connected.
void KeyboardDlg::RunCommand(int command) {
    if (IsWorkerCommand(command)) {
        if (RunsWithoutKeyboard(command)) {
            DoCommand(command);
        } else if (devicePresent_ && catalogueConnected_) {
            // The main window takes no input while the command runs and is enabled again
            // afterwards.
            const HWND hwnd = GetSafeHwnd();
            ::EnableWindow(hwnd, FALSE);
            DoCommand(command);
            ::EnableWindow(hwnd, TRUE);
        }
        // Without a keyboard every other command is dropped unrun.
    }
    // Popped whether run or dropped, then the wait dialog closes once nothing is left.
    queue_.PopFront();
    FinishCommand();
}

void KeyboardDlg::FinishCommand() {
    // Nothing left to wait for: a wait dialog shown meanwhile goes.
    if (queue_.IsEmpty()) {
        CloseWaitDialog();
    }
}

void KeyboardDlg::DoCommand(int command) {
    const std::shared_ptr<const KeyModel> model = layouts_.Model();
    switch (command) {
        case CMD_CONNECT:
            // exchange(true) lets only the first CMD_CONNECT refresh; arrivals and removals
            // refresh every time.
            if (!firstConnectDone_.exchange(true)) {
                RefreshDevices();
            }
            break;
        case CMD_DEVICE_ARRIVED:
        case CMD_DEVICE_REMOVED:
            RefreshDevices();
            break;
        case CMD_SELECT_DEVICE:
            // Takes the requested type and clears it: a second CMD_SELECT_DEVICE with no new
            // request passes 0, which SelectDeviceType ignores.
            SelectDeviceType(selectedType_.exchange(0));
            break;
        case CMD_WRITE_ALL:
            WriteAll();
            break;
        case CMD_WRITE_KEYS:
            WriteKeys();
            // Each single write closes the wait dialog at once and pauses; WriteAll queues further
            // writes instead, and FinishCommand closes the dialog when the queue empties.
            CloseWaitDialog();
            PauseAfterWrite();
            break;
        case CMD_WRITE_LIGHT:
            WriteLight();
            CloseWaitDialog();
            PauseAfterWrite();
            break;
        case CMD_WRITE_KEY_COLOURS:
            WriteKeyColours();
            CloseWaitDialog();
            PauseAfterWrite();
            break;
        case CMD_FACTORY_RESET:
            FactoryReset();
            CloseWaitDialog();
            PauseAfterWrite();
            break;
        case CMD_CHECK_PROGRAM_UPDATE:
            updates_->QueueCheckProgram();
            break;
        case CMD_CHECK_FIRMWARE_UPDATE:
            CheckFirmware();
            break;
        case CMD_DOWNLOAD_PROGRAM_UPDATE:
            updates_->QueueDownloadProgram();
            break;
        case CMD_DOWNLOAD_FIRMWARE_UPDATE:
            // The firmware comes from the model read at the top of DoCommand.
            updates_->QueueDownloadFirmware(model->firmware);
            break;
        case CMD_RUN_FIRMWARE_UPDATER:
            updates_->QueueRunLocalFirmwareUpdater(model->firmware);
            break;
        default:
            break;
    }
}

void KeyboardDlg::RefreshDevices() {
    // Popups close and the known state is dropped before scanning, since the keyboard found may
    // differ from the one written.
    CloseAllPopups();
    known_.Forget();
    DeviceRefreshResult refresh = devices_.Refresh(catalogue_.modes, modesLock_, *this);
    devicePresent_ = refresh.devicePresent;
    catalogueConnected_ = refresh.catalogueDeviceConnected;

    // The keyboard found decides the type addressed: its layout and database.
    int type = 0;
    {
        // catalogue_.modes is shared with devices_.Refresh, which takes the same lock; it is held
        // only for the choice.
        const std::lock_guard marks(modesLock_);
        type = ChooseDeviceType(deviceType_, catalogue_.modes);
    }
    if (type != layouts_.Model()->deviceType) {
        bool loaded = false;
        // The layout loads on the window thread; when loading fails the model keeps its old type.
        RunOnWindowThread([&] { loaded = layouts_.LoadLayoutForType(type); });
        if (loaded) {
            ownPicture_.SetModel(layouts_.Model());
            programProfiles_.DatabaseChanged();
        }
    }
    // Taken from the model, not from `type`: with a chosen type that failed to load, deviceType_
    // stays the old model's type.
    deviceType_ = layouts_.Model()->deviceType;
    devices_.SetCurrentType(deviceType_);
    devices_.ForgetCurrentDevice();
    connectionMode_ = devices_.GetConnectionMode();
    // The mode read after SetCurrentType and ForgetCurrentDevice replaces the one the scan
    // reported, so DecideConnection sees the current type's mode.
    refresh.connectionMode = connectionMode_;

    const ConnectionView view = DecideConnection(refresh);
    RunOnWindowThread([&] { ShowConnection(view); });
    if (view.keyboardReady) {
        if (env_.checkUpdates) {
            // Queued ahead of the full write, so the firmware check runs first.
            queue_.AppendOnce(CMD_CHECK_FIRMWARE_UPDATE);
        }
        queue_.AppendOnce(CMD_WRITE_ALL);
    }
}

void KeyboardDlg::SelectDeviceType(int deviceType) {
    // 0 (no request) and the current type are ignored; a failed layout load leaves every member as
    // it was.
    if (deviceType == 0 || deviceType == deviceType_) {
        return;
    }
    bool loaded = false;
    RunOnWindowThread([&] { loaded = layouts_.LoadLayoutForType(deviceType); });
    if (!loaded) {
        return;
    }
    ownPicture_.SetModel(layouts_.Model());
    programProfiles_.DatabaseChanged();
    known_.Forget();
    deviceType_ = deviceType;
    devices_.SetCurrentType(deviceType);
    devices_.ForgetCurrentDevice();
    connectionMode_ = devices_.GetConnectionMode();
    RequestLightingView();
    // The pages show the new keyboard's database, and the keyboard is written from it.
    QueueCommand(CMD_WRITE_ALL);
}

void KeyboardDlg::WriteAll() {
    // A full rewrite: whatever the keyboard held, everything goes out.
    known_.Forget();
    const int active = database_.GetActiveProfile();
    if (active > 0) {
        currentProfile_ = active;
    }
    // 0 means the profile's stored active light mode is used by the later light writes.
    currentLightMode_ = 0;
    const int mask = layouts_.Model()->pageMask;
    // The active program's profile where one is in force, else the stored active one.
    CString name;
    const int program = programProfiles_.ProgramProfile();
    // A program profile counts only when its name can be read from the database.
    const bool programInForce = program > 0 && database_.GetProfileName(program, name);
    RunOnWindowThread([&] {
        for (const auto& page : pages_) {
            page->Refresh(mask);
        }
        if (programInForce) {
            currentProfile_ = program;
            for (const auto& page : pages_) {
                page->OnProfileChanged(program);
            }
        }
    });
    // The keyboard is made to match the current profile.
    QueueProfileWrites(currentProfile_, mask);
    if ((mask & kKeyPageBit) != 0) {
        ApplySoftwareKeys();
    }
}

void KeyboardDlg::WriteKeys() {
    if (!HasAddressedDevice()) {
        return;
    }
    const int profile = currentProfile_;
    const int layer = currentLayer_;
    // A nonzero value is a single key: the second family sends only that key's slots, so
    // afterwards the key map counts as unknown even when the write succeeded.
    const int changedKey = changedKey_.exchange(0);
    KeyWriteContent content = ReadKeyWriteContent(database_, profile, layer);
    // Failed writes are counted before and after the send; any new failure leaves the keys
    // unknown.
    const std::uint64_t failed = devices_.FailedWrites();
    bool sent = false;
    if (IsFirstFamily()) {
        firstFamily_.WriteKeys(profile, layer, layouts_.Model()->positions);
        sent = true;
    } else if (IsSecondFamily()) {
        sent = secondFamily_.WriteKeys(profile, layer, changedKey);
    }
    // One key's slots alone say nothing sure of the others.
    if (sent && changedKey == 0 && devices_.FailedWrites() == failed) {
        known_.SetKeys(std::move(content));
    } else {
        known_.SetKeys(std::nullopt);
    }
}

void KeyboardDlg::WriteLight() {
    if (!HasAddressedDevice()) {
        return;
    }
    const int profile = currentProfile_;
    int mode = currentLightMode_;
    // 0 stands for the profile's stored active mode.
    if (mode == 0) {
        mode = database_.GetActiveLightMode(profile);
    }
    std::optional<LightWriteContent> content =
        ReadLightWriteContent(database_, profile, mode, slotSelection_);
    const std::uint64_t failed = devices_.FailedWrites();
    bool sent = false;
    if (IsFirstFamily()) {
        // A parameter write leaves the mode as it was; a mode write leaves the parameters.
        const bool parameters = parameterWrite_;
        sent = firstFamily_.WriteLight(profile, mode, parameterWrite_);
        if (content) {
            content->parameters = parameters;
            // A parameter-only write is recorded only onto a mode already known to be held; a mode
            // write is recorded with parameters false, which HoldsLightMode accepts and HoldsLight
            // does not.
            if (parameters && !known_.HoldsLightMode(mode)) {
                content.reset();
            }
        }
    } else if (IsSecondFamily()) {
        sent = secondFamily_.WriteLight(profile, mode, slotSelection_, connectionMode_);
    }
    if (!sent || devices_.FailedWrites() != failed) {
        content.reset();
    }
    // Always replaces the known light: an unsent or failed write, or a profile without that mode,
    // leaves it unknown.
    known_.SetLight(std::move(content));
}

void KeyboardDlg::WriteKeyColours() {
    if (!HasAddressedDevice()) {
        return;
    }
    std::vector<KeyColour> content = ReadKeyColourContent(database_);
    // Goes through the first family only; success alone decides whether the colours are recorded.
    if (firstFamily_.SetKeyColours(layouts_.Model()->positions)) {
        known_.SetKeyColours(std::move(content));
    } else {
        known_.SetKeyColours(std::nullopt);
    }
}

// Compares the profile's database content with what is known and queues writes only for the parts
// that differ, for the pages in pageMask.
void KeyboardDlg::QueueProfileWrites(int profile, int pageMask) {
    if ((pageMask & kKeyPageBit) != 0 &&
        !known_.HoldsKeys(ReadKeyWriteContent(database_, profile, currentLayer_))) {
        // The whole key map, not one key's slots.
        changedKey_ = 0;
        QueueCommand(CMD_WRITE_KEYS);
    }
    const int mode =
        currentLightMode_ != 0 ? currentLightMode_.load() : database_.GetActiveLightMode(profile);
    const std::optional<LightWriteContent> light =
        ReadLightWriteContent(database_, profile, mode, slotSelection_);
    if ((pageMask & kLightPageBit) == 0 || !light) {
        return;
    }
    if (!known_.HoldsLight(*light)) {
        // First family with the mode not known held: two light writes are queued with
        // parameterWrite_ false; otherwise one light write with parameterWrite_ true.
        if (IsFirstFamily() && !known_.HoldsLightMode(mode)) {
            // The first family takes the mode and its parameters in two writes.
            parameterWrite_ = false;
            QueueCommand(CMD_WRITE_LIGHT);
        } else {
            parameterWrite_ = true;
        }
        QueueCommand(CMD_WRITE_LIGHT);
    }
    // Checked even when the light already matched, and only for a mode whose record asks for
    // per-key colours.
    if ((light->record.config_func & kPerKeyColours) != 0 &&
        !known_.HoldsKeyColours(ReadKeyColourContent(database_))) {
        QueueCommand(CMD_WRITE_KEY_COLOURS);
    }
}

void KeyboardDlg::FactoryReset() {
    if (!HasAddressedDevice()) {
        return;
    }
    // Dropped before the reset, so nothing recorded survives even if the reset fails; the pages
    // reload afterwards on the window thread.
    known_.Forget();
    if (IsFirstFamily()) {
        firstFamily_.FactoryReset();
    } else if (IsSecondFamily()) {
        secondFamily_.FactoryReset(connectionMode_);
    }
    RunOnWindowThread([&] {
        for (const auto& page : pages_) {
            page->AfterFactoryReset();
        }
    });
}

void KeyboardDlg::CheckFirmware() {
    int version = -1;
    // -1 is passed when no device is addressed or the read fails; the check is queued anyway.
    if (!HasAddressedDevice() || !devices_.ReadFirmwareVersion(version)) {
        version = -1;
    }
    updates_->QueueCheckFirmware(layouts_.Model()->firmware, version);
}

void KeyboardDlg::PauseAfterWrite() {
    devices_.GetSleeper()->Sleep(kPauseAfterWrite);
}

// --- streaming ---

bool KeyboardDlg::ShouldStream() const {
    const int features = lightConfig_;
    // Tab 3 is the lighting tab; streaming also needs the music or screen feature and the first
    // family.
    return devicePresent_ && windowShown_ && currentTab_ == 3 && IsFirstFamily() &&
           (features & (kMusicLightFeature | kScreenLightFeature)) != 0 && lighting_ != nullptr;
}

void KeyboardDlg::StreamStep() {
    const std::shared_ptr<const KeyModel> model = layouts_.Model();
    // Loaded once, so the null test and the use see the same picture; without one, ownPicture_ is
    // streamed.
    StreamingPicture* picture = streamingPicture_.load();
    lighting_->Stream(lightConfig_, connectionMode_, StreamGrid::From(model->grid),
                      model->positions, picture != nullptr ? *picture : ownPicture_, firstFamily_);
}

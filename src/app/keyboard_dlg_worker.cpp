// The worker: the command queue, the device refresh and connection state, the writes to the
// keyboard, light streaming and macro playback. Runs on the worker thread.
#include "app/keyboard_dlg.h"
#include "lighting/stream_grid.h"
#include "lumoui/win/win_api.h"

namespace {

constexpr auto kPauseAfterWrite = std::chrono::milliseconds(100);
constexpr int kPerKeyColours = 0x100;

}  // namespace

bool KeyboardDlg::IsFirstFamily() const {
    const int type = deviceType_;
    return type > 0 && type < kSecondFamilyFirstType;
}

bool KeyboardDlg::IsSecondFamily() const {
    const int type = deviceType_;
    return type >= kSecondFamilyFirstType && type <= 299;
}

void KeyboardDlg::ThreadStep() {
    const std::lock_guard step(stepLock_);
    if (suspended_) {
        return;
    }
    int command = 0;
    if (queue_.Front(command)) {
        RunCommand(command);
    } else if (ShouldStream()) {
        StreamStep();
    }
    if (softwareKeys_->HasQueuedMacro()) {
        softwareKeys_->PlayQueuedMacro(database_);
    }
}

bool KeyboardDlg::HasMoreWork() {
    return !suspended_ && (!queue_.IsEmpty() || softwareKeys_->HasQueuedMacro() || ShouldStream());
}

void KeyboardDlg::RunCommand(int command) {
    if (IsWorkerCommand(command)) {
        if (RunsWithoutKeyboard(command)) {
            DoCommand(command);
        } else if (devicePresent_ && catalogueConnected_) {
            const HWND hwnd = GetSafeHwnd();
            ::EnableWindow(hwnd, FALSE);
            DoCommand(command);
            ::EnableWindow(hwnd, TRUE);
        }
        // Without a keyboard every other command is dropped unrun.
    }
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
            if (!firstConnectDone_.exchange(true)) {
                RefreshDevices();
            }
            break;
        case CMD_DEVICE_ARRIVED:
        case CMD_DEVICE_REMOVED:
            RefreshDevices();
            break;
        case CMD_SELECT_DEVICE:
            SelectDeviceType(selectedType_.exchange(0));
            break;
        case CMD_WRITE_ALL:
            WriteAll();
            break;
        case CMD_WRITE_KEYS:
            WriteKeys();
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
    CloseAllPopups();
    DeviceRefreshResult refresh = devices_.Refresh(catalogue_.modes, modesLock_, *this);
    devicePresent_ = refresh.devicePresent;
    catalogueConnected_ = refresh.catalogueDeviceConnected;

    // The keyboard found decides the type addressed: its layout and database.
    int type = 0;
    {
        const std::lock_guard marks(modesLock_);
        type = ChooseDeviceType(deviceType_, catalogue_.modes);
    }
    if (type != layouts_.Model()->deviceType) {
        bool loaded = false;
        RunOnWindowThread([&] { loaded = layouts_.LoadLayoutForType(type); });
        if (loaded) {
            ownPicture_.SetModel(layouts_.Model());
        }
    }
    deviceType_ = layouts_.Model()->deviceType;
    devices_.SetCurrentType(deviceType_);
    devices_.ForgetCurrentDevice();
    connectionMode_ = devices_.GetConnectionMode();
    refresh.connectionMode = connectionMode_;

    const ConnectionView view = DecideConnection(refresh);
    RunOnWindowThread([&] { ShowConnection(view); });
    if (view.keyboardReady) {
        queue_.AppendOnce(CMD_CHECK_FIRMWARE_UPDATE);
        queue_.AppendOnce(CMD_WRITE_ALL);
    }
}

void KeyboardDlg::SelectDeviceType(int deviceType) {
    if (deviceType == 0 || deviceType == deviceType_) {
        return;
    }
    bool loaded = false;
    RunOnWindowThread([&] { loaded = layouts_.LoadLayoutForType(deviceType); });
    if (!loaded) {
        return;
    }
    ownPicture_.SetModel(layouts_.Model());
    deviceType_ = deviceType;
    devices_.SetCurrentType(deviceType);
    devices_.ForgetCurrentDevice();
    connectionMode_ = devices_.GetConnectionMode();
    RequestLightingView();
    // The pages show the new keyboard's database, and the keyboard is written from it.
    QueueCommand(CMD_WRITE_ALL);
}

void KeyboardDlg::WriteAll() {
    const int active = database_.GetActiveProfile();
    if (active > 0) {
        currentProfile_ = active;
    }
    currentLightMode_ = 0;
    const int mask = layouts_.Model()->pageMask;
    RunOnWindowThread([&] {
        for (const auto& page : pages_) {
            page->Refresh(mask);
        }
    });
    // The keyboard is made to match the current profile.
    const int profile = currentProfile_;
    if ((mask & kKeyPageBit) != 0) {
        QueueCommand(CMD_WRITE_KEYS);
    }
    if ((mask & kLightPageBit) != 0) {
        QueueCommand(CMD_WRITE_LIGHT);
        const int mode = database_.GetActiveLightMode(profile);
        LightModeRecord record;
        if (mode != 0 && database_.GetLightMode(profile, mode, record) &&
            (record.config_func & kPerKeyColours) != 0) {
            QueueCommand(CMD_WRITE_KEY_COLOURS);
        }
    }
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
    if (IsFirstFamily()) {
        firstFamily_.WriteKeys(profile, layer, layouts_.Model()->positions);
    } else if (IsSecondFamily()) {
        secondFamily_.WriteKeys(profile, layer, changedKey_.exchange(0));
    }
}

void KeyboardDlg::WriteLight() {
    if (!HasAddressedDevice()) {
        return;
    }
    const int profile = currentProfile_;
    int mode = currentLightMode_;
    if (mode == 0) {
        mode = database_.GetActiveLightMode(profile);
    }
    if (IsFirstFamily()) {
        firstFamily_.WriteLight(profile, mode, parameterWrite_);
    } else if (IsSecondFamily()) {
        secondFamily_.WriteLight(profile, mode, slotSelection_, connectionMode_);
    }
}

void KeyboardDlg::WriteKeyColours() {
    if (HasAddressedDevice()) {
        firstFamily_.SetKeyColours(layouts_.Model()->positions);
    }
}

void KeyboardDlg::FactoryReset() {
    if (!HasAddressedDevice()) {
        return;
    }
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
    return devicePresent_ && windowShown_ && currentTab_ == 3 && IsFirstFamily() &&
           (features & (kMusicLightFeature | kScreenLightFeature)) != 0 && lighting_ != nullptr;
}

void KeyboardDlg::StreamStep() {
    const std::shared_ptr<const KeyModel> model = layouts_.Model();
    StreamingPicture* picture = streamingPicture_.load();
    lighting_->Stream(lightConfig_, connectionMode_, StreamGrid::From(model->grid),
                      model->positions, picture != nullptr ? *picture : ownPicture_, firstFamily_);
}

#include "app/keyboard_dlg.h"

#include <unistd.h>

#include <cstdio>

#include "app/close_window_tip_dlg.h"
#include "app/registry_settings.h"
#include "app/tray_pixmaps.h"
#include "app/wait_dlg.h"
#include "device/catalogue/catalogue_reader.h"
#include "lighting/light_mode_rules.h"
#include "lighting/stream_grid.h"
#include "lumoui/core/m_control_font.h"
#include "lumoui/core/manager.h"
#include "lumoui/win/win_api.h"
#include "os/folders.h"
#include "os/xkb_keyboard_layout.h"

using LumoUI::Manager;

namespace {

constexpr DWORD kMainWindowStyle = 0x96020000;
constexpr int kMainWindowWidth = 1280;
constexpr int kMainWindowHeight = 720;

std::shared_ptr<const XkbKeyboardLayout> UserKeyboardLayout() {
    return XkbKeyboardLayout::Load({});
}

}  // namespace

KeyboardDlg::KeyboardDlg(MainWindowEnvironment environment)
    : env_(std::move(environment)),
      devices_(env_.devices != nullptr ? *env_.devices : HidDeviceManager::Instance()),
      database_(env_.database != nullptr ? *env_.database : DeviceDatabase::Instance()),
      programFolder_(env_.programFolder.empty() ? GetProgramFolder() : env_.programFolder),
      userDataFolder_(env_.userDataFolder.empty() ? GetUserDataFolder() : env_.userDataFolder),
      softwareKeys_(env_.softwareKeys != nullptr ? env_.softwareKeys
                                                 : std::make_shared<NoSoftwareKeys>()),
      opener_(env_.opener != nullptr ? env_.opener : std::make_shared<XdgOpener>()),
      layouts_(catalogue_, database_, programFolder_, userDataFolder_),
      firstFamily_(database_, devices_),
      secondFamily_(database_, devices_, UserKeyboardLayout()),
      notifications_(catalogue_.modes, modesLock_, *this),
      deviceWatch_(std::move(env_.deviceWatch)) {
    queue_.SetWakeHandler([this] { Wake(); });
}

KeyboardDlg::~KeyboardDlg() {
    // The window goes first, while every member its teardown touches is still here.
    DestroyWindow();
    Stop();
}

HWND KeyboardDlg::CreateMainWindow() {
    const HWND hwnd = Create(nullptr, Manager::GetDeviceName().c_str(), kMainWindowStyle, 0,
                             CRect(0, 0, kMainWindowWidth, kMainWindowHeight));
    if (hwnd != nullptr) {
        CenterWindow();
    }
    return hwnd;
}

UINT KeyboardDlg::CreateAndRun() {
    if (CreateMainWindow() == nullptr) {
        return 0;
    }
    return ShowModal(SW_SHOW);
}

void KeyboardDlg::AddPage(std::unique_ptr<MainWindowPage> page) {
    if (page != nullptr) {
        pages_.push_back(std::move(page));
    }
}

namespace {

// The screen sharing grant of a Wayland desktop, kept in the settings so that the user is
// asked once, not at every start.
ScreenCastTokenStore ScreenCastTokens() {
    return {[] { return WideToUtf8(ReadRegistryString(L"screencast_token")); },
            [](const std::string& token) {
                WriteRegistryString(L"screencast_token", Utf8ToWide(token));
            }};
}

}  // namespace

int KeyboardDlg::OnInitDialog() {
    const int result = MDialog::OnInitDialog();
    const HWND hwnd = GetSafeHwnd();
    handle_ = hwnd;

    // The sound and screen engines; nothing captures until the light page asks for it.
    MusicLevelTarget& levels = *this;
    lighting_ = env_.makeLighting ? env_.makeLighting(levels)
                                  : LightingEngines::ForDesktop(levels, ScreenCastTokens());
    // The light page tells when the desktop does not let the screen light see the screen.
    if (lighting_ != nullptr) {
        lighting_->GetScreenLight().SetAccessListener(
            [hwnd](ScreenAccess) { ::PostMessageW(hwnd, kScreenAccessMessage, 0, 0); });
    }

    // Window identity, the tray icon, the catalogue and the default layout.
    SetPropW(hwnd, Manager::GetDeviceName().c_str(), reinterpret_cast<HANDLE>(1));
    StartTray();
    LoadCatalogue(programFolder_ + L"config.xml", catalogue_, *this);
    layouts_.LoadLayoutForType(kDefaultDeviceType);
    // The key functions carried out on the computer, for the keyboards the catalogue names.
    // A failure is told once the window runs.
    softwareKeysOn_ = softwareKeys_->Prepare(
        hwnd, matchEntries_, [this] { Wake(); },
        [hwnd] { ::PostMessageW(hwnd, kDriverFailureMessage, 0, 0); });
    ownPicture_.SetModel(layouts_.Model());
    if (deviceWatch_ == nullptr) {
        deviceWatch_ = std::make_unique<HidrawDeviceWatch>();
    }
    deviceWatch_->Start(notifications_.Callback());
    StartServices();
    programProfiles_.Start(env_.activeWindows != nullptr ? std::move(env_.activeWindows)
                                                         : MakeDesktopActiveWindowSource());

    SetIcon(107);
    EnableWndDrag(1);
    SetMTimer(10);
    languageSubscription_ =
        LanguageTexts::Instance().SubscribeApplyLanguage([this] { ReloadFrameTexts(); });

    Start();
    if (env_.checkUpdates) {
        QueueCommand(CMD_CHECK_PROGRAM_UPDATE);
    }
    QueueCommand(CMD_CONNECT);
    return result;
}

void KeyboardDlg::StartServices() {
    UpdateConfig config;
    config.programFolder = programFolder_;
    config.userDataFolder = userDataFolder_;
    config.programAddress = catalogue_.facts.upgradeUrl;
    config.programVersion = catalogue_.facts.version;
    UpdateHost& host = *this;
    updates_ =
        std::make_unique<UpdateService>(config, host, env_.updateStarter, env_.updateSleeper);
}

void KeyboardDlg::StartTray() {
    if (!env_.useBus || !bus_.Open(env_.busAddress)) {
        return;
    }
    const HWND hwnd = GetSafeHwnd();
    const LanguageTexts& texts = LanguageTexts::Instance();
    TrayIconInfo info;
    info.id = Manager::GetDeviceName();
    // The tip holds at most 127 characters.
    info.title = info.id.substr(0, 127);
    info.iconName = L"brimlow";
    info.pixmaps =
        LoadIconPixmaps(programFolder_ + L"skins/" + Manager::GetTheme() + L"/Brimlow.ico");
    info.menu = {{kTrayMenuSettings, texts.GetText(10)}, {kTrayMenuExit, texts.GetText(11)}};
    TrayEvents events;
    // The tray's clicks arrive as the tray message with the mouse message that made them; the
    // window's own menu opens at the pointer.
    events.activate = [hwnd](int, int) {
        ::PostMessageW(hwnd, kTrayMessage, kTrayIconId, WM_LBUTTONDOWN);
    };
    events.contextMenu = [hwnd](int, int) {
        ::PostMessageW(hwnd, kTrayMessage, kTrayIconId, WM_RBUTTONUP);
    };
    events.menuEntry = [hwnd](int id) {
        ::PostMessageW(hwnd, WM_COMMAND, static_cast<WPARAM>(id), 0);
    };
    tray_.Add(std::move(info), std::move(events));
}

LRESULT KeyboardDlg::OnDestroy() {
    handle_ = nullptr;
    Teardown();
    return MDialog::OnDestroy();
}

void KeyboardDlg::Teardown() {
    if (inTeardown_) {
        return;
    }
    inTeardown_ = true;
    languageSubscription_.Reset();
    programProfiles_.Stop();
    if (deviceWatch_ != nullptr) {
        deviceWatch_->Stop();
    }
    // The worker and the update jobs stop first, so that nothing they use goes while they
    // run; then the sound capture and the key filter.
    Stop();
    if (updates_ != nullptr) {
        updates_->Stop();
    }
    deviceList_ = nullptr;
    lighting_.reset();
    softwareKeys_->ReleaseAndStop();
    tray_.Remove();
    bus_.Close();
    waitDialog_.reset();
    const std::lock_guard marks(modesLock_);
    catalogue_.keyboards.clear();
    catalogue_.modes.clear();
}

void KeyboardDlg::QueueCommand(int command) {
    queue_.Append(command);
}

bool KeyboardDlg::QueueCommandUnlessWaiting(int command) {
    return queue_.AppendUnlessWaiting(command);
}

void KeyboardDlg::SendLightEffectSlot(const LightModeRecord& record, int slotSelection) {
    if (IsFirstFamily() && devicePresent_ && catalogueConnected_ && HasAddressedDevice()) {
        firstFamily_.SetLightEffectSlot(record, slotSelection);
    }
}

bool KeyboardDlg::SwitchProfile(int profile, bool makeActive) {
    CString name;
    if (profile <= 0 || !database_.GetProfileName(profile, name)) {
        return false;
    }
    currentProfile_ = profile;
    // The light mode the light page is going to show for the profile.
    const std::shared_ptr<const KeyModel> model = layouts_.Model();
    currentLightMode_ = ProfileLightMode(database_, profile, model->light,
                                         LightFamilyOf(model->deviceType), connectionMode_);
    // The keyboard's writes first: the worker starts on them while the pages show the profile,
    // and before the stored active flag waits for the disk.
    QueueProfileWrites(profile, layouts_.Model()->pageMask);
    for (const auto& page : pages_) {
        page->OnProfileChanged(profile);
    }
    ApplySoftwareKeys();
    if (makeActive) {
        database_.SetActiveProfile(profile);
    }
    return true;
}

void KeyboardDlg::FollowActiveWindow(const WindowIdentity& window) {
    const int profile = programProfiles_.Decide(database_, window, currentProfile_);
    if (profile > 0) {
        // The stored active profile stays the default.
        SwitchProfile(profile, false);
    }
}

void KeyboardDlg::RefreshPages(int pageMask) {
    RunOnWindowThread([&] {
        for (const auto& page : pages_) {
            page->Refresh(pageMask);
        }
    });
}

bool KeyboardDlg::ApplySoftwareKeys() {
    return softwareKeysOn_ &&
           softwareKeys_->ApplySoftwareKeys(database_, currentProfile_, currentLayer_);
}

void KeyboardDlg::SetCurrentLightMode(int mode, int configFunc) {
    currentLightMode_ = mode;
    if (lightConfig_.exchange(configFunc) != configFunc) {
        RequestLightingView();
    }
}

// --- the way out ---

void KeyboardDlg::HideToTray() {
    if (tray_.HostPresent()) {
        ShowWindow(SW_HIDE);
    } else {
        // Nobody shows the icon: hidden, the window could not be found again.
        ShowWindow(SW_MINIMIZE);
    }
    RequestLightingView();
}

void KeyboardDlg::ShowFromTray() {
    SetForegroundWindow(GetSafeHwnd());
    ShowWindow(SW_SHOWNORMAL);
    UpdateWindow(GetSafeHwnd());
    BringWindowToTop(GetSafeHwnd());
    RequestLightingView();
}

void KeyboardDlg::OnCloseButton() {
    int behaviour = ReadRegistryInt(L"exit_mode");
    if (behaviour == kCloseAsks) {
        ShowCloseBehaviourDialog(GetSafeHwnd());
        behaviour = ReadRegistryInt(L"exit_mode");
    }
    if (behaviour == kCloseHides) {
        HideToTray();
    } else {
        ExitProgram();
    }
}

void KeyboardDlg::ExitProgram() {
    softwareKeys_->ReleaseAndStop();
    tray_.Remove();
    std::fflush(nullptr);
    if (env_.endProcess) {
        env_.endProcess(0);
    } else {
        _exit(0);
    }
}

void KeyboardDlg::ExitFromAnyThread() {
    ExitProgram();
}

// --- what the catalogue read hands over ---

void KeyboardDlg::AddKeyboardRow(const CString& name, int deviceType) {
    if (deviceList_ != nullptr) {
        deviceList_->AddDevice(name, 0, 0, deviceType, false);
    }
}

void KeyboardDlg::AddMatchEntry(const MatchEntry& entry) {
    devices_.AddMatchEntry(entry);
    matchEntries_.push_back(entry);
}

void KeyboardDlg::SetVersionText(const CString& text) {
    if (auto* label = dynamic_cast<LumoUI::MControlFont*>(GetControl(kVersionTextId))) {
        label->SetTitle(text.c_str());
    }
}

void KeyboardDlg::SetLegalText(const CString& text) {
    if (auto* label = dynamic_cast<LumoUI::MControlFont*>(GetControl(kLegalTextId))) {
        label->SetTitle(text.c_str());
    }
}

// --- the device list, from the worker's refresh ---

void KeyboardDlg::ResetAllState() {
    if (deviceList_ != nullptr) {
        deviceList_->ResetAllState();
    }
}

void KeyboardDlg::SetDeviceState(int deviceType, int state) {
    if (deviceList_ != nullptr) {
        deviceList_->SetDeviceState(deviceType, state);
    }
}

// --- device notifications ---

void KeyboardDlg::QueueDeviceCommand(DeviceEventKind kind, int deviceTypeOrMode) {
    lastEventKind_ = static_cast<int>(kind);
    lastEventValue_ = deviceTypeOrMode;
    QueueCommand(kind == DeviceEventKind::Arrival ? CMD_DEVICE_ARRIVED : CMD_DEVICE_REMOVED);
}

// --- the update jobs ---

void KeyboardDlg::ShowProgramUpdate() {
    PostMessageW(kUpdateKnownMessage, 1, 0);
}

void KeyboardDlg::ShowFirmwareUpdate() {
    PostMessageW(kUpdateKnownMessage, 2, 0);
}

void KeyboardDlg::PostProgress(int progress) {
    PostMessageW(kTrayMessage, 0, progress);
}

void KeyboardDlg::ReleaseForInstaller() {
    {
        // Waits for a step in progress; none starts afterwards until the program goes on.
        const std::lock_guard step(stepLock_);
        suspended_ = true;
    }
    softwareKeys_->ReleaseAndStop();
    devices_.CloseAll();
    database_.Close();
}

void KeyboardDlg::EndForInstaller() {
    ExitFromAnyThread();
}

void KeyboardDlg::ResumeAfterFailedStart() {
    const std::shared_ptr<const KeyModel> model = layouts_.Model();
    database_.OpenForDevice(userDataFolder_, model->keyboardName);
    suspended_ = false;
    // The refresh opens the keyboard again; its full write re-arms the key functions.
    QueueCommand(CMD_DEVICE_ARRIVED);
}

// --- the music level ---

void KeyboardDlg::OnMusicLevel(int setting, int value) {
    if (IsSecondFamily() && devicePresent_) {
        secondFamily_.SetMusicLevel(setting, value);
    }
}

// The program's main window: the owner of the run's state (the device catalogue, the key model
// and database of the keyboard in force, the current profile and light mode), of the worker
// thread through which every transfer to the keyboard runs, of the tray icon and of the pages.
//
// Threads. The window thread runs the messages, the control notifications and the pages. The
// worker (CThreadBasic) runs the commands of the queue one at a time and, between commands,
// the streaming and the queued macros; while a command of 4 or above runs, the window is
// disabled. Whatever the worker changes on screen it has the window thread do, and waits
// (RunOnWindowThread). Device notifications, the tray, the second start and the exit signals
// arrive on threads of their own and only queue commands or post messages.
//
// For the pages (see main_window_page.h): QueueCommand, the current profile, layer, light mode
// and tab, SwitchProfile, ApplySoftwareKeys, the wait dialog, the key model (Layouts().Model())
// and the database.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/c_thread_basic.h"
#include "app/connection_state.h"
#include "app/device_watch.h"
#include "app/key_colour_picture.h"
#include "app/known_keyboard_state.h"
#include "app/main_window_page.h"
#include "app/program_profile_switcher.h"
#include "app/software_keys.h"
#include "app/worker_command.h"
#include "app/worker_queue.h"
#include "device/catalogue/catalogue_consumer.h"
#include "device/catalogue/device_catalogue.h"
#include "device/hid/device_command_queue.h"
#include "device/hid/device_list_view.h"
#include "device/hid/device_notification_handler.h"
#include "device/hid/hid_device_manager.h"
#include "device/protocol/first_family_commands.h"
#include "device/protocol/second_family_commands.h"
#include "keys/key_layout_switch.h"
#include "lighting/lighting_engines.h"
#include "lumoui/controls/c_device_ctrl.h"
#include "lumoui/core/m_dialog.h"
#include "os/bus_connection.h"
#include "os/desktop_opener.h"
#include "os/status_notifier_item.h"
#include "pages/language_texts.h"
#include "storage/device_database.h"
#include "update/update_service.h"

class WaitDlg;

// What the main window uses from outside; tests replace parts of it. Empty members take the
// program's own.
struct MainWindowEnvironment {
    HidDeviceManager* devices = nullptr;         // HidDeviceManager::Instance()
    DeviceDatabase* database = nullptr;          // DeviceDatabase::Instance()
    CString programFolder;                       // GetProgramFolder()
    CString userDataFolder;                      // GetUserDataFolder()
    std::shared_ptr<SoftwareKeys> softwareKeys;  // nothing carried out on the computer
    std::unique_ptr<DeviceWatch> deviceWatch;    // the hidraw monitor
    // The sound and screen engines; LightingEngines::ForDesktop.
    std::function<std::unique_ptr<LightingEngines>(MusicLevelTarget&)> makeLighting;
    std::shared_ptr<ProcessStarter> updateStarter;  // posix_spawn
    std::shared_ptr<Sleeper> updateSleeper;         // real sleeps
    std::shared_ptr<DesktopOpener> opener;          // xdg-open
    // The session bus for the tray icon and the second start; PortalFileChooser's rule when
    // empty. No bus at all: `useBus` false.
    std::string busAddress;
    bool useBus = true;
    // Which program's window is active, for the per-program profiles;
    // MakeDesktopActiveWindowSource when empty (none on the headless display).
    std::unique_ptr<ActiveWindowSource> activeWindows;
    // Ends the process with an exit code; _exit when none. Tests record the call instead.
    std::function<void(int)> endProcess;
    // Whether the program and the keyboard's firmware are checked for updates (a command run
    // without a window checks nothing).
    bool checkUpdates = true;
};

class KeyboardDlg : public LumoUI::MDialog,
                    public CThreadBasic,
                    private DeviceCommandQueue,
                    private DeviceListView,
                    private CatalogueConsumer,
                    private UpdateHost,
                    private MusicLevelTarget {
public:
    // The frame's controls.
    static constexpr UINT kBackgroundId = 30;
    static constexpr UINT kCaptionId = 36;
    static constexpr UINT kPageTitleId = 38;
    static constexpr UINT kCloseButtonId = 41;
    static constexpr UINT kMinimiseButtonId = 42;
    static constexpr UINT kWebsiteButtonId = 44;
    static constexpr UINT kStoreButtonId = 45;
    static constexpr UINT kBarAreaId = 48;
    static constexpr UINT kTabBarId = 49;
    static constexpr UINT kHomeLayoutId = 50;
    static constexpr UINT kStatusTitleId = 55;
    static constexpr UINT kDeviceListId = 56;
    static constexpr UINT kLegalTextId = 57;
    static constexpr UINT kVersionTextId = 58;

    // Window messages.
    // The tray icon's notifications (wParam: the icon's id, lParam: the mouse message), also
    // the download progress (wParam 0, lParam 0 to 100), which changes nothing.
    static constexpr UINT kTrayMessage = WM_USER + 666;
    static constexpr WPARAM kTrayIconId = 109;
    static constexpr UINT kExitRequestMessage = WM_USER + 667;
    static constexpr WPARAM kExitRequestCode = 610;
    static constexpr UINT kReloadTextsMessage = WM_USER + 998;
    // The worker's calls on the window thread (lParam: the function to run).
    static constexpr UINT kRunOnWindowThreadMessage = WM_USER + 700;
    // Re-apply what the lighting engines run (posted when a fact of the view changed).
    static constexpr UINT kLightingViewMessage = WM_USER + 701;
    // The screen light found the desktop's screen sharing allowed, refused or missing.
    static constexpr UINT kScreenAccessMessage = WM_USER + 705;
    // An update check learnt of a newer version (wParam 1: the program, 2: the firmware).
    static constexpr UINT kUpdateKnownMessage = WM_USER + 704;
    // The key functions on the computer could not be prepared: the message about it.
    static constexpr UINT kDriverFailureMessage = WM_USER + 702;
    // The row chosen in the window's own tray menu (lParam: its entry).
    static constexpr UINT kTrayMenuMessage = WM_USER + 703;
    // Tray menu entries (WM_COMMAND ids).
    static constexpr UINT kTrayMenuExit = 100;
    static constexpr UINT kTrayMenuSettings = 200;
    // What the close button does (the setting "exit_mode").
    static constexpr int kCloseAsks = 0;
    static constexpr int kCloseHides = 1;
    static constexpr int kCloseExits = 2;

    explicit KeyboardDlg(MainWindowEnvironment environment = {});
    ~KeyboardDlg() override;

    // Start-up's window steps: creates the window titled with the program name at
    // (0, 0, 1280, 720), centres it and runs it modally until it closes; the modal result.
    UINT CreateAndRun();
    // Creates the window without running it (tests run its messages themselves).
    HWND CreateMainWindow();
    // The window, once it is made; for other threads.
    HWND Handle() const { return handle_.load(); }

    // --- MDialog ---
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
    int OnInitDialog() override;
    void InitUI(CRect client) override;
    void UISize(CRect client) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    LRESULT OnTimer(UINT id) override;
    LRESULT OnDestroy() override;
    // The teardown, when the window goes: the threads stop, the tray icon goes, the catalogue
    // is emptied.
    virtual void Teardown();

    // --- the pages' interface ---
    // Before the window is made: the pages, built and placed in the order added.
    void AddPage(std::unique_ptr<MainWindowPage> page);
    // Appends a worker command (any thread).
    void QueueCommand(int command);
    // Appends unless the same command waits unstarted (a running one does not count): a change
    // made while a write waits is sent by it, one made while it runs by the next. True when
    // appended.
    bool QueueCommandUnlessWaiting(int command);
    bool IsQueueEmpty() const { return queue_.IsEmpty(); }
    // From a thread other than the window's: waits until the worker has done every command
    // queued so far (the first connect with its writes, once the window is made). False when
    // `limit` passed first.
    bool WaitForQueuedWork(std::chrono::milliseconds limit) const {
        return queue_.WaitUntilEmpty(limit);
    }
    // Runs `work` on the window thread and waits for it; at once when called there.
    void RunOnWindowThread(const std::function<void()>& work);
    // The page of type `Page` that was added, or none.
    template <class Page>
    Page* FindPage() const {
        for (const auto& page : pages_) {
            if (auto* found = dynamic_cast<Page*>(page.get())) {
                return found;
            }
        }
        return nullptr;
    }
    std::vector<int> QueuedCommands() const { return queue_.Snapshot(); }

    int CurrentProfile() const { return currentProfile_.load(); }
    // Makes a profile current without writing anything (the pages' own reloads).
    void SetCurrentProfile(int profile) { currentProfile_ = profile; }
    int CurrentLayer() const { return currentLayer_.load(); }
    // Switching profiles (by hand, by a key function, per program): the profile becomes current
    // (and active unless `makeActive` is false), the pages show it, and the keyboard is made to
    // match it: CMD_WRITE_KEYS, CMD_WRITE_LIGHT (and CMD_WRITE_KEY_COLOURS when its light mode
    // colours keys one by one) are queued for what the keyboard is not known to hold already,
    // then its assignments are put into effect on the computer. False for a profile the
    // database does not hold.
    bool SwitchProfile(int profile, bool makeActive = true);
    // The per-program profiles: the links are made through it, and it follows the active
    // window from the start of the window on.
    ProgramProfileSwitcher& ProgramProfiles() { return programProfiles_; }
    // What the keyboard holds as far as the worker wrote it.
    const KnownKeyboardState& KnownState() const { return known_; }
    // The pages of `pageMask` re-read what they show from the database (on the window thread).
    void RefreshPages(int pageMask);
    // Puts the current profile's assignments into effect on the computer.
    bool ApplySoftwareKeys();

    // The light mode the worker writes (0: the profile's active mode), its feature bits, the
    // per-key slot selection of the second family and the first family's parameter-write flag.
    void SetCurrentLightMode(int mode, int configFunc);
    int CurrentLightMode() const { return currentLightMode_.load(); }
    int CurrentLightConfig() const { return lightConfig_.load(); }
    void SetSlotSelection(int selection) { slotSelection_ = selection; }
    // Tells a first-family keyboard at once which stored per-key colour set to show.
    void SendLightEffectSlot(const LightModeRecord& record, int slotSelection);
    std::atomic<bool>& ParameterWriteFlag() { return parameterWrite_; }
    // The key page changed one key of a second-family keyboard: the next key write updates
    // only its slots.
    void SetChangedKey(int keyCode) { changedKey_ = keyCode; }

    // The tab item shown (0 home, 1 keys, 2 macros, 3 lighting, 5 settings).
    int CurrentTab() const { return currentTab_.load(); }
    void SelectTab(int tabItem);

    // The light page's keyboard picture, which shows the streamed colours; none: the worker
    // keeps them itself.
    void SetStreamingPicture(StreamingPicture* picture) { streamingPicture_ = picture; }

    // The device list chose a keyboard type: the worker switches to its layout, database and
    // device (CMD_SELECT_DEVICE) unless it is the type in force already.
    void SelectKeyboard(int deviceType);

    // The keyboard in force.
    int DeviceType() const { return deviceType_.load(); }
    int ConnectionMode() const { return connectionMode_.load(); }
    bool IsDevicePresent() const { return devicePresent_.load(); }
    bool IsCatalogueDeviceConnected() const { return catalogueConnected_.load(); }
    KeyLayoutSwitch& Layouts() { return layouts_; }
    DeviceDatabase& Database() { return database_; }
    const CString& ProgramFolder() const { return programFolder_; }
    const CString& UserDataFolder() const { return userDataFolder_; }
    const DeviceCatalogue& Catalogue() const { return catalogue_; }
    UpdateService* Updates() { return updates_.get(); }
    LightingEngines* Lighting() { return lighting_.get(); }
    // Whether the desktop lets the screen light see the screen.
    ScreenAccess ScreenAccessNow() const {
        return lighting_ != nullptr ? lighting_->GetScreenLight().Access() : ScreenAccess::kAllowed;
    }

    // Shows the wait dialog over the window until the worker has done what was queued; an
    // earlier one goes first.
    void ShowWaitDialog();
    // Closes the toolkit's pop-ups: dialogs, menus, tips and drop-down lists.
    static void CloseAllPopups();

    // --- the tray and the close behaviour ---
    bool IsTrayIconShown() const { return tray_.IsShown(); }
    StatusNotifierItem& Tray() { return tray_; }
    // Hides the window to the tray, or minimises it where no tray host would show the icon.
    void HideToTray();
    // Brings the window to the front from the tray or a second start.
    void ShowFromTray();
    // The close button: asks, hides or exits by the stored close behaviour.
    void OnCloseButton();
    // Names the close button's behaviour in its tooltip after "exit_mode" changed.
    void UpdateCloseTooltip();
    // The way out: every injected key released, the key filter stopped, the tray icon
    // removed, then the process ends with code 0 at once.
    void ExitProgram();
    // Runs the exit from a thread other than the window thread (a signal the window thread
    // did not take in time); touches only what is safe from there.
    void ExitFromAnyThread();

private:
    // --- init (keyboard_dlg.cpp) ---
    void StartServices();
    void StartTray();

    // --- frame (keyboard_dlg_frame.cpp) ---
    void BuildFrame(CRect client);
    void BuildTabBar();
    void PinSettingsTab();
    void PlaceFrame(CRect client);
    void ShowHomeFooter();
    void ApplyTabTexts();
    void ApplyLayoutTabs(const KeyModel& model);
    void ShowConnection(const ConnectionView& view);
    void ShowPages(bool shown);
    void SetPageTitle(int text, const wchar_t* icon);
    void ReloadFrameTexts();
    int ClickedDeviceType() const;
    void OnTabSwitched(int tabItem);
    void OnDeviceListClicked();
    void OpenWebAddress(const CString& address);
    void ApplyLightingView();
    void RequestLightingView();

    // --- messages (keyboard_dlg_messages.cpp) ---
    void OnTrayNotification(WPARAM wparam, LPARAM lparam);
    void ShowTrayMenu(CPoint at);
    void RunCloseBehaviourFromTray();
    void RunKeyFunction(int parameterId);
    // The active window changed: its program's profile, or the default, is put in force.
    void FollowActiveWindow(const WindowIdentity& window);

    // --- worker (keyboard_dlg_worker.cpp) ---
    void ThreadStep() override;
    bool HasMoreWork() override;
    void RunCommand(int command);
    void DoCommand(int command);
    void RefreshDevices();
    void SelectDeviceType(int deviceType);
    void WriteAll();
    void WriteKeys();
    void WriteLight();
    void WriteKeyColours();
    // Queues the writes that make the keyboard hold `profile` on the pages of `pageMask`,
    // leaving out what it holds already.
    void QueueProfileWrites(int profile, int pageMask);
    void FactoryReset();
    void CheckFirmware();
    bool ShouldStream() const;
    void StreamStep();
    void FinishCommand();
    void PauseAfterWrite();
    void CloseWaitDialog();
    bool IsFirstFamily() const;
    bool IsSecondFamily() const;
    bool HasAddressedDevice() const { return connectionMode_.load() >= 0; }

    // --- DeviceCommandQueue (notification threads) ---
    void QueueDeviceCommand(DeviceEventKind kind, int deviceTypeOrMode) override;
    // --- DeviceListView (worker) ---
    void ResetAllState() override;
    void SetDeviceState(int deviceType, int state) override;
    // --- CatalogueConsumer (window thread, at init) ---
    void AddKeyboardRow(const CString& name, int deviceType) override;
    void AddMatchEntry(const MatchEntry& entry) override;
    void SetVersionText(const CString& text) override;
    void SetLegalText(const CString& text) override;
    // --- UpdateHost (update thread) ---
    void ShowProgramUpdate() override;
    void ShowFirmwareUpdate() override;
    void PostProgress(int progress) override;
    void ReleaseForInstaller() override;
    void EndForInstaller() override;
    void ResumeAfterFailedStart() override;
    // --- MusicLevelTarget (level thread) ---
    void OnMusicLevel(int setting, int value) override;

    MainWindowEnvironment env_;
    HidDeviceManager& devices_;
    DeviceDatabase& database_;
    const CString programFolder_;
    const CString userDataFolder_;
    std::shared_ptr<SoftwareKeys> softwareKeys_;
    std::shared_ptr<DesktopOpener> opener_;

    // The catalogue: the keyboard and mode lists (the marks of the modes under modesLock_).
    DeviceCatalogue catalogue_;
    std::mutex modesLock_;
    KeyLayoutSwitch layouts_;
    FirstFamilyCommands firstFamily_;
    SecondFamilyCommands secondFamily_;
    DeviceNotificationHandler notifications_;
    std::unique_ptr<UpdateService> updates_;
    std::unique_ptr<LightingEngines> lighting_;
    LightingView lightingView_;
    KeyColourPicture ownPicture_;
    KnownKeyboardState known_;
    std::atomic<StreamingPicture*> streamingPicture_{nullptr};

    WorkerQueue queue_;
    // Held by every worker step; the installer hand-over takes it to stop the worker between
    // steps.
    std::mutex stepLock_;
    std::atomic<bool> suspended_{false};
    std::atomic<int> selectedType_{0};

    // The keyboard in force.
    std::atomic<int> deviceType_{kDefaultDeviceType};
    std::atomic<int> connectionMode_{-1};
    std::atomic<bool> devicePresent_{false};
    std::atomic<bool> catalogueConnected_{false};
    std::atomic<bool> firstConnectDone_{false};
    std::atomic<int> lastEventKind_{0};
    std::atomic<int> lastEventValue_{0};
    std::vector<MatchEntry> matchEntries_;
    // The home page's list of keyboards; its rows are safe to change from the worker.
    LumoUI::CDeviceCtrl* deviceList_ = nullptr;

    // Profile, pages and light.
    std::atomic<int> currentProfile_{1};
    std::atomic<int> currentLayer_{0};
    std::atomic<int> currentLightMode_{0};
    std::atomic<int> lightConfig_{0};
    std::atomic<int> slotSelection_{0};
    std::atomic<bool> parameterWrite_{false};
    std::atomic<int> changedKey_{0};
    std::atomic<int> currentTab_{0};
    std::vector<std::unique_ptr<MainWindowPage>> pages_;

    // Window-thread state.
    bool pagesShown_ = false;
    int statusText_ = kKeyboardPresentText;
    int pageTitleText_ = 0;
    std::atomic<bool> windowShown_{false};
    std::unique_ptr<WaitDlg> waitDialog_;
    bool waitRunning_ = false;
    bool inTeardown_ = false;
    bool softwareKeysOn_ = false;

    ProgramProfileSwitcher programProfiles_{[this] { Wake(); }};
    std::unique_ptr<DeviceWatch> deviceWatch_;
    BusConnection bus_;
    StatusNotifierItem tray_{bus_};
    LanguageTexts::Subscription languageSubscription_;
    KeyLayoutSwitch::Subscription layoutSubscription_;
    std::atomic<HWND> handle_{nullptr};
};

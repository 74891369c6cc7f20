// screens --out DIR [--scale S]: the main window and the program's small dialogs as a user
// sees them, in English and in French, on the headless display against the simulated keyboard,
// at the display scale S (1 to 4; the pictures hold device pixels):
//
//   home-<language>.png            no keyboard connected
//   connected-<language>.png       the simulated keyboard connected
//   home-keyboard-<language>.png   the home tab with the connected keyboard in the list
//   message-ok-<language>.png      the message box with one button, and with two
//   message-okcancel-<language>.png
//   wait-<language>.png            the wait dialog
//   close-behaviour-<language>.png the close-behaviour dialog
//   custom-key-macro-<language>.png, custom-key-shortcut-<language>.png  the custom key dialog
//   page-keys-<language>.png       the custom key page
//   page-keys-assigned-<language>.png  the custom key page with a fourth profile selected,
//                                  keys remapped, disabled and given a shortcut, one selected
//   page-macros-<language>.png     the macro page
//   page-macros-lists-<language>.png  the macro page with sample rows in its two lists, more
//                                  than they show at once, so that their scroll bars appear
//   page-settings-<language>.png   the settings page
//   page-settings-languages-<language>.png  the settings page with its language list open
//   page-lighting-<keyboard>-mode<N>-<language>.png  the light page showing each light mode of
//                                  the keyboard's layout (k201: second report family, k102:
//                                  first), with the parameters of that mode
//
// Each dialog is shown over the main window, as the program shows it. The run uses a settings
// folder and user data folder of its own and asks no update server (the catalogue's address is
// replaced by a closed port on the loopback address).
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/close_window_tip_dlg.h"
#include "app/cui_message_box.h"
#include "app/keyboard_dlg.h"
#include "app/wait_dlg.h"
#include "device/hid/virtual_sleeper.h"
#include "device/sim/simulated_hid_backend.h"
#include "device/sim/simulated_keyboard_identity.h"
#include "keys/custom_key_choices.h"
#include "keys/custom_key_dlg.h"
#include "keys/layout_settings.h"
#include "lumoui/controls/c_record_list.h"
#include "lumoui/controls/d_list_box.h"
#include "lumoui/controls/m_combo_box.h"
#include "lumoui/core/manager.h"
#include "lumoui/core/module_resources.h"
#include "lumoui/core/notifications.h"
#include "lumoui/win/headless/headless_backend.h"
#include "lumoui/win/win_api.h"
#include "os/folders.h"
#include "pages/custom_key_page.h"
#include "pages/light_page.h"
#include "pages/macro_page.h"
#include "pages/settings_page.h"

namespace fs = std::filesystem;
using LumoUI::HeadlessBackend;
using LumoUI::HeadlessImage;

namespace {

constexpr auto kWindowWait = std::chrono::seconds(10);

// A folder of its own for the settings, the user data and the program folder's catalogue.
class ScratchHome {
public:
    ScratchHome() {
        char pattern[] = "/tmp/brimlow-screens-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            root_ = pattern;
            for (const char* sub : {"config", "data/Brimlow Files/db", "runtime", "program"}) {
                fs::create_directories(root_ / sub);
            }
            setenv("HOME", root_.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
            setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
        }
    }
    ~ScratchHome() {
        std::error_code ignored;
        if (!root_.empty()) {
            fs::remove_all(root_, ignored);
        }
    }
    bool Ready() const { return !root_.empty(); }
    fs::path Program() const { return root_ / "program"; }
    fs::path UserData() const { return root_ / "data/Brimlow Files"; }

private:
    fs::path root_;
};

// The program folder the window reads: the shipped layouts and skins, and the shipped
// catalogue with an update address that answers nothing.
bool PrepareProgramFolder(const fs::path& shipped, const fs::path& folder) {
    std::ifstream file(shipped / "config.xml");
    std::stringstream text;
    text << file.rdbuf();
    std::string config = text.str();
    const std::string address = "https://update.brimlow.example/";
    if (const size_t at = config.find(address); at != std::string::npos) {
        config.replace(at, address.size(), "http://127.0.0.1:9/");
    }
    std::ofstream out(folder / "config.xml");
    out << config;
    std::error_code error;
    fs::create_directory_symlink(shipped / "layouts", folder / "layouts", error);
    fs::create_directory_symlink(shipped / "skins", folder / "skins", error);
    return out.good() && !error;
}

class Screens {
public:
    Screens(HeadlessBackend& display, ScratchHome& home, std::string out)
        : display_(display), home_(home), out_(std::move(out)) {}

    bool Run() {
        for (const int language : {kEnglishLanguage, kFrenchLanguage}) {
            language_ = language == kEnglishLanguage ? "en" : "fr";
            LanguageTexts::Instance().SetLanguage(language);
            if (!OpenWindow(false)) {
                return false;
            }
            Save("home", CaptureWindow());
            ShowDialogs();
            CloseWindow();
            if (!OpenWindow(true)) {
                return false;
            }
            Save("connected", CaptureWindow());
            ShowPages("k201");
            CloseWindow();
            if (!OpenWindow(true, true)) {
                return false;
            }
            ShowLightModes("k102");
            CloseWindow();
        }
        return ok_;
    }

private:
    bool OpenWindow(bool keyboard, bool firstFamily = false) {
        backend_ = std::make_shared<SimulatedHidBackend>(sleeper_);
        if (keyboard) {
            backend_->AddKeyboard(firstFamily ? SimulatedK102() : SimulatedK201(0));
        }
        devices_ = std::make_unique<HidDeviceManager>(backend_, sleeper_);
        MainWindowEnvironment environment;
        environment.devices = devices_.get();
        environment.database = &database_;
        environment.programFolder = Utf8ToWide(home_.Program().string() + "/");
        environment.userDataFolder = Utf8ToWide(home_.UserData().string() + "/");
        environment.deviceWatch = std::make_unique<SimulatedDeviceWatch>(backend_);
        environment.makeLighting = [](MusicLevelTarget&) { return nullptr; };
        environment.useBus = false;
        environment.endProcess = [](int) {};
        window_ = std::make_unique<KeyboardDlg>(std::move(environment));
        auto keyPage = std::make_unique<CustomKeyPage>();
        keyPage_ = keyPage.get();
        window_->AddPage(std::move(keyPage));
        auto lightPage = std::make_unique<LightPage>();
        lightPage_ = lightPage.get();
        window_->AddPage(std::move(lightPage));
        window_->AddPage(std::make_unique<SettingsPage>());
        window_->AddPage(std::make_unique<MacroPage>());
        if (window_->CreateMainWindow() == nullptr) {
            std::fprintf(stderr, "screens: the main window cannot be made\n");
            return false;
        }
        window_->ShowWindow(SW_SHOW);
        // The update check and the first connect run, and what they show is painted.
        for (int i = 0; i < 500 && !(window_->IsQueueEmpty() && window_->IsAsleep()); ++i) {
            display_.AdvanceTime(KeyboardDlg::kIntervalMs);
        }
        display_.AdvanceTime(100);
        HeadlessBackend::Pump();
        return true;
    }

    // Lets the window paint what changed.
    void Settle() {
        display_.AdvanceTime(100);
        HeadlessBackend::Pump();
    }

    void ShowPages(const std::string& keyboard) {
        const struct {
            int tab;
            const char* name;
        } pages[] = {{1, "page-keys"}, {2, "page-macros"}, {5, "page-settings"}};
        for (const auto& page : pages) {
            window_->SelectTab(page.tab);
            Settle();
            Save(page.name, CaptureWindow());
            if (page.tab == 1) {
                ShowAssignedKeys();
                window_->SelectTab(page.tab);
                Settle();
                Save("page-keys-assigned", CaptureWindow());
                ShowProgramMenu();
            }
        }
        ShowFilledLists();
        window_->SelectTab(5);
        Settle();
        if (auto* languages = dynamic_cast<LumoUI::MComboBox*>(
                window_->GetControl(SettingsPage::kLanguageListId))) {
            if (languages->OpenDropDown()) {
                Settle();
                Save("page-settings-languages", CaptureWindow());
                languages->CloseDropDown();
                Settle();
            }
        }
        ShowLightModes(keyboard);
        // The home tab puts the tab bar away until a keyboard of the list is chosen.
        window_->SelectTab(0);
        Settle();
        Save("home-keyboard", CaptureWindow());
    }

    // A profile added through the page, with keys given functions as the page gives them.
    void ShowAssignedKeys() {
        if (keyPage_ == nullptr || keyPage_->Profiles() == nullptr) {
            return;
        }
        keyPage_->Profiles()->AddProfile();
        KeyAssignmentEditor& keys = *keyPage_->Keys();
        const struct {
            int key;
            int type;
            int value;
            const wchar_t* desc;
        } assigned[] = {{0x04, kKeyFunctionType, 0x05, L"B"},
                        {0x39, kDisabledFunctionType, 1, L""},
                        {0x3A, kShortcutFunctionType, 2, L""},
                        {0x2C, kKeyFunctionType, 238, L""}};
        for (const auto& a : assigned) {
            KeyAssignment record;
            record.macro_type = a.type;
            record.macro_value = a.value;
            record.macro_desc = a.desc;
            keys.SetCurrentKey(a.key);
            keys.ApplyAssignment(record);
        }
        keys.LoadKeyPage(window_->CurrentProfile());
        for (int i = 0; i < 500 && !(window_->IsQueueEmpty() && window_->IsAsleep()); ++i) {
            display_.AdvanceTime(KeyboardDlg::kIntervalMs);
        }
    }

    // The profile list's menu for using a profile for a program, opened over the list.
    void ShowProgramMenu() {
        if (keyPage_ == nullptr || keyPage_->Profiles() == nullptr) {
            return;
        }
        RECT rect{};
        GetWindowRect(window_->GetSafeHwnd(), &rect);
        // The pointer rests on a profile row; its move is handled on this thread before the
        // menu opens there, whose taking the activation then drops the row's hover look.
        display_.MoveMouse(CPoint(rect.left + 200, rect.top + 150));
        Settle();
        Dialog("page-keys-program-menu", L"Menu Window",
               [&] { keyPage_->Profiles()->ShowProgramMenu(); });
        // On a Wayland desktop whose compositor tells nothing of native programs: with its note.
        const char* const wayland = std::getenv("WAYLAND_DISPLAY");
        const std::string saved = wayland != nullptr ? wayland : "";
        setenv("WAYLAND_DISPLAY", "/nonexistent/wayland-0", 1);
        Dialog("page-keys-program-menu-x11-only", L"Menu Window",
               [&] { keyPage_->Profiles()->ShowProgramMenu(); });
        if (saved.empty()) {
            unsetenv("WAYLAND_DISPLAY");
        } else {
            setenv("WAYLAND_DISPLAY", saved.c_str(), 1);
        }
    }

    // Stored macros as the macro page shows them: the list, the first macro's events with one
    // selected, then the same while recording.
    void ShowFilledLists() {
        window_->SelectTab(2);
        // Only these: the macros of earlier windows go.
        std::vector<MacroRecord> earlier;
        database_.ListMacros(earlier);
        for (const MacroRecord& macro : earlier) {
            database_.DeleteMacro(macro.macro_id);
        }
        std::vector<int> ids;
        for (int i = 1; i <= 25; ++i) {
            ids.push_back(database_.InsertMacro(L"Macro " + std::to_wstring(i)));
        }
        const wchar_t* const keys[] = {L"H", L"E", L"L", L"L", L"O", L"Space",
                                       L"W", L"O", L"R", L"L", L"D"};
        std::vector<MacroEvent> events;
        for (const wchar_t* key : keys) {
            const int code = key[1] == 0 ? key[0] : 0x20;
            for (const int type : {kMacroKeyPress, kMacroKeyRelease}) {
                MacroEvent event;
                event.macro_id = ids.front();
                event.type = type;
                event.record_index = static_cast<int>(events.size());
                event.desc = key;
                event.value = code;
                event.delay_time = type == kMacroKeyPress ? 35 : 120;
                events.push_back(event);
            }
        }
        database_.ReplaceMacroEvents(ids.front(), events);
        window_->RefreshPages(kMacroPageBit);
        if (auto* list =
                dynamic_cast<LumoUI::CRecordList*>(window_->GetControl(MacroPage::kEventListId))) {
            list->SetCurSel(1);
        }
        Settle();
        Save("page-macros-lists", CaptureWindow());
        window_->OnMessage(kRecordButtonId, MN_CLICKED, 0, 0);
        Settle();
        Save("page-macros-recording", CaptureWindow());
        window_->OnMessage(kStopButtonId, MN_CLICKED, 0, 0);
        for (const int id : ids) {
            database_.DeleteMacro(id);
        }
        window_->RefreshPages(kMacroPageBit);
        Settle();
    }

    void ShowLightModes(const std::string& keyboard) {
        window_->SelectTab(3);
        Settle();
        // Each mode of the page's own list, shown as choosing it shows it.
        auto* list = dynamic_cast<LumoUI::DListBox*>(window_->GetControl(LightPage::kModeListId));
        if (list == nullptr) {
            return;
        }
        for (int item = 0; item < list->GetItemCount(); ++item) {
            list->SetCurSel(item);
            lightPage_->ShowMode();
            Settle();
            Save("page-lighting-" + keyboard + "-mode" + std::to_string(list->GetItemData(item)),
                 CaptureWindow());
        }
    }

    void CloseWindow() {
        lightPage_ = nullptr;
        window_.reset();
        HeadlessBackend::Pump();
        devices_.reset();
        backend_.reset();
    }

    // The screen under the main window: the window and whatever it shows over it.
    HeadlessImage CaptureWindow() const {
        const CRect rect = display_.NativeRect(window_->GetSafeHwnd());
        const HeadlessImage screen = display_.CaptureScreen();
        HeadlessImage part(rect.Width(), rect.Height());
        for (int y = 0; y < part.Height(); ++y) {
            for (int x = 0; x < part.Width(); ++x) {
                part.SetPixel(x, y, screen.Pixel(rect.left + x, rect.top + y));
            }
        }
        return part;
    }

    void Save(const std::string& name, const HeadlessImage& picture) {
        const std::string path = (fs::path(out_) / (name + "-" + language_ + ".png")).string();
        if (!picture.SavePng(Utf8ToWide(path))) {
            std::fprintf(stderr, "screens: cannot write %s\n", path.c_str());
            ok_ = false;
        }
    }

    // Runs `show` (a modal dialog titled `title`) on this thread while another thread waits
    // for the dialog to be painted, takes the picture and closes it.
    void Dialog(const std::string& name, const wchar_t* title, const std::function<void()>& show) {
        std::atomic<bool> taken{false};
        std::thread photographer([&] {
            const auto deadline = std::chrono::steady_clock::now() + kWindowWait;
            while (std::chrono::steady_clock::now() < deadline) {
                const HWND hwnd = FindWindowW(nullptr, title);
                if (hwnd != nullptr && IsWindowVisible(hwnd) && display_.FrameCount(hwnd) > 0 &&
                    AllPainted(hwnd, deadline)) {
                    Save(name, CaptureWindow());
                    taken = true;
                    PostMessageW(hwnd, WM_CLOSE, 2, 0);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        show();
        photographer.join();
        if (!taken) {
            std::fprintf(stderr, "screens: %s did not come\n", name.c_str());
            ok_ = false;
        }
    }

    // Waits until the window thread has painted all it has to, the dialog's showing included
    // (the main window losing the activation drops its hover look): the thread has served
    // two calls between its messages with neither window left invalid and no frame presented
    // in between. False when the dialog went first or time ran out.
    bool AllPainted(HWND dialog, std::chrono::steady_clock::time_point deadline) const {
        const HWND main = window_->GetSafeHwnd();
        int frames = -1;
        while (std::chrono::steady_clock::now() < deadline) {
            // Served by the window thread between two of its messages, never inside a paint.
            SendMessageW(dialog, WM_NULL, 0, 0);
            if (!IsWindow(dialog)) {
                return false;
            }
            const bool invalid = GetUpdateRect(dialog, nullptr, FALSE) != FALSE ||
                                 GetUpdateRect(main, nullptr, FALSE) != FALSE;
            const int presented = display_.FrameCount(dialog) + display_.FrameCount(main);
            if (!invalid && presented == frames) {
                return true;
            }
            frames = invalid ? -1 : presented;
        }
        return false;
    }

    void ShowDialogs() {
        const HWND hwnd = window_->GetSafeHwnd();
        const LanguageTexts& texts = LanguageTexts::Instance();
        Dialog("message-ok", L"MessageBox", [&] {
            ShowMessageBox(texts.GetText(293), hwnd, texts.GetText(206), kMessageBoxOk);
        });
        Dialog("message-okcancel", L"MessageBox", [&] {
            ShowMessageBox(texts.GetText(167), hwnd, texts.GetText(168), kMessageBoxOkCancel);
        });
        Dialog("wait", L"WaitDlg", [&] {
            WaitDlg wait;
            wait.Run(hwnd);
        });
        Dialog("close-behaviour", L"CloseWindowTipDlg", [&] { ShowCloseBehaviourDialog(hwnd); });
        std::vector<MacroRecord> macros;
        database_.ListMacros(macros);
        if (macros.empty()) {
            database_.InsertMacro(L"Macro 1");
        }
        Dialog("custom-key-macro", L"CustomKeyDlg",
               [&] { ShowCustomKeyDialog(hwnd, 0x04, 1, kMacroCategory, database_); });
        Dialog("custom-key-shortcut", L"CustomKeyDlg",
               [&] { ShowCustomKeyDialog(hwnd, 0x04, 1, kWindowsFunctionCategory, database_); });
    }

    HeadlessBackend& display_;
    ScratchHome& home_;
    const std::string out_;
    std::string language_;
    bool ok_ = true;
    std::shared_ptr<VirtualSleeper> sleeper_ = std::make_shared<VirtualSleeper>();
    std::shared_ptr<SimulatedHidBackend> backend_;
    std::unique_ptr<HidDeviceManager> devices_;
    DeviceDatabase database_;
    std::unique_ptr<KeyboardDlg> window_;
    LightPage* lightPage_ = nullptr;
    CustomKeyPage* keyPage_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    double scale = 1.0;
    if (argc == 5 && std::string(argv[3]) == "--scale") {
        scale = LumoUI::RoundDisplayScale(std::strtod(argv[4], nullptr));
    } else if (argc != 3) {
        argc = 0;
    }
    if (argc == 0 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: screens --out DIR [--scale S]\n");
        return 2;
    }
    ScratchHome home;
    std::error_code error;
    fs::create_directories(argv[2], error);
    if (!home.Ready() || error ||
        !PrepareProgramFolder(WideToUtf8(GetProgramFolder()), home.Program())) {
        std::fprintf(stderr, "screens: cannot prepare the folders\n");
        return 1;
    }
    LumoUI::Manager::SetInstance(LumoUI::GetProgramModule());
    LumoUI::HeadlessOptions screen;
    screen.scale = scale;
    screen.screenWidth = static_cast<int>(screen.screenWidth * scale);
    screen.screenHeight = static_cast<int>(screen.screenHeight * scale);
    HeadlessBackend* display = LumoUI::UseHeadlessBackend(screen);
    if (display == nullptr) {
        std::fprintf(stderr, "screens: no headless display\n");
        return 1;
    }
    Screens screens(*display, home, argv[2]);
    return screens.Run() ? 0 : 1;
}

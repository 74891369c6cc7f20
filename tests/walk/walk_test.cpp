// The whole program as a user meets it: the main window on a private X server with the
// simulated keyboard, driven by xdotool the way a user clicks and types, step by step, with a
// screenshot of the screen after each step in build/<config>/walk/. After the walk the
// simulated keyboard and the database hold what the user did.
#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/keyboard_dlg.h"
#include "app/language.h"
#include "app/registry_settings.h"
#include "device/hid/virtual_sleeper.h"
#include "device/sim/simulated_hid_backend.h"
#include "device/sim/simulated_keyboard_identity.h"
#include "keys/key_function_plan.h"
#include "lumoui/controls/c_combo_box_list.h"
#include "lumoui/controls/c_combo_box_wnd.h"
#include "lumoui/controls/c_device_ctrl.h"
#include "lumoui/controls/c_record_list.h"
#include "lumoui/controls/d_list_box.h"
#include "lumoui/controls/key_func_control.h"
#include "lumoui/controls/keyboard_ctrl.h"
#include "lumoui/controls/m_combo_box.h"
#include "lumoui/controls/m_slider.h"
#include "lumoui/controls/m_tab_ctrl.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/win/headless/headless_backend.h"
#include "lumoui/win/win_api.h"
#include "os/file_dialog.h"
#include "os/instance_activation.h"
#include "os/single_instance.h"
#include "pages/custom_key_page.h"
#include "pages/language_texts.h"
#include "pages/light_page.h"
#include "pages/macro_page_ids.h"
#include "pages/main_window_pages.h"
#include "pages/settings_page.h"
#include "support/run_command.h"
#include "support/scripted_file_chooser.h"
#include "support/temp_folder.h"
#include "x11/xvfb_server.h"

// After the program's headers: Xlib's macros (None, Status ...) would rename their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "lumoui/win/x11/x11_backend.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Key codes matched against each key's key_code on the pictures, against the simulated keyboard's
// function and macro slots, and against database assignments; "A remapped to B" means a slot whose
// keyCode is kKeyA and whose usage is kKeyB.
constexpr int kKeyA = 0x04;
constexpr int kKeyB = 0x05;
constexpr int kKeyC = 0x06;
// Light mode numbers as the database stores them; the keyboard reports a modeIndex one lower, so
// breathing shows as 1 and custom as 7 in the checks below.
constexpr int kBreathing = 2;
constexpr int kCustom = 8;
// Compared as is with the keyboard's KeyColour for key A once the custom mode has coloured it.
constexpr COLORREF kGreen = 0x00FF00;
// Control id of the colour button pressed on the light page; ClickControl points at the centre of
// its rectangle.
constexpr UINT kGreenPreset = 119;
// Ceiling for each wait: WaitFor's default and the limit given to WaitForQueuedWork, so a step
// that never settles fails after ten seconds instead of hanging the walk.
constexpr auto kStepLimit = 10s;

// The program folder given to the window; the screenshots go to a walk folder beside it.
const std::string kOut = BRIMLOW_OUT_DIR;

// Each test gets its own X server, window backend, database and simulated keyboard; the walk's
// thread moves the real pointer and keys through xdotool while the test's main thread runs the
// window's messages.
class WalkTest : public ::testing::Test {
protected:
    // Skips instead of failing where Xvfb or xdotool is missing, since every later step needs the
    // display.
    void SetUp() override {
        server_ = std::make_unique<x11test::XvfbServer>();
        if (!server_->Running()) {
            GTEST_SKIP() << "Xvfb is not available";
        }
        if (RunCommand("command -v xdotool >/dev/null").exitCode != 0) {
            GTEST_SKIP() << "xdotool is not installed";
        }
        // DISPLAY is set before the backend opens, so the window and every xdotool command reach
        // the private server.
        home_.Environment().Set("DISPLAY", server_->Display());
        home_.Environment().Unset("DBUS_SESSION_BUS_ADDRESS");
        home_.Environment().Set("LC_ALL", "C");
        home_.Environment().Set("LANG", "en_US.UTF-8");
        // The X11 backend takes over from the headless one for all windows; TearDown puts the
        // headless one back.
        std::unique_ptr<LumoUI::X11Backend> x11 = LumoUI::X11Backend::Open({});
        ASSERT_NE(x11, nullptr);
        ASSERT_TRUE(LumoUI::SetWindowBackend(std::move(x11)));
        // The test's own connection to the server, apart from the program's, used to read the
        // pointer and grab screenshots.
        probe_ = XOpenDisplay(server_->Display().c_str());
        ASSERT_NE(probe_, nullptr);
        LumoUI::SetApplicationFolder(Utf8ToWide(kOut + "/"));
        // The database folder under the isolated data home, the same path Start gives as
        // userDataFolder.
        fs::create_directories(home_.DataHome() + "/Brimlow Files/db");
        shots_ = fs::path(kOut).parent_path() / "walk";
        // Cleared first so the folder holds only this run's pictures, numbered from 01.
        fs::remove_all(shots_);
        fs::create_directories(shots_);
        // The program's file dialogs answer from a script instead; files_ keeps a non-owning
        // pointer so the walk can queue a path before each export or import, valid until TearDown
        // replaces the chooser.
        auto chooser = std::make_unique<ScriptedFileChooser>();
        files_ = chooser.get();
        SetProgramFileChooser(std::move(chooser));
        // As start-up settles it on a first run in an English session.
        SettleLanguage();
        LanguageTexts::Instance().SetLanguage(kEnglishLanguage);
        // Added before Start so the device watch finds the keyboard as the window comes up.
        keyboard_ = backend_->AddKeyboard(SimulatedK201(0));
    }

    void TearDown() override {
        // The window goes first, while the file chooser and backend it may still use exist; probe_
        // is null when SetUp skipped before opening it.
        window_.reset();
        SetProgramFileChooser(nullptr);
        LumoUI::SetApplicationFolder(L"");
        LumoUI::UseHeadlessBackend();
        if (probe_ != nullptr) {
            XCloseDisplay(probe_);
        }
    }

    // The program's window with the pages, as start-up makes it; the second start reaches it
    // through the socket beside the lock, which this test holds as the first copy.
    void Start() {
        // Built as start-up builds it, with the test's own devices and database; lighting for
        // music levels is never made, since the factory returns null.
        MainWindowEnvironment environment;
        environment.devices = &devices_;
        environment.database = &database_;
        environment.programFolder = Utf8ToWide(kOut + "/");
        environment.userDataFolder = Utf8ToWide(home_.DataHome() + "/Brimlow Files/");
        // Watches the same simulated backend that holds keyboard_.
        environment.deviceWatch = std::make_unique<SimulatedDeviceWatch>(backend_);
        environment.makeLighting = [](MusicLevelTarget&) { return nullptr; };
        // No bus and no update check, so the window depends only on what the test provides.
        environment.useBus = false;
        environment.checkUpdates = false;
        // Records the exit code instead of ending the process; the walk waits for it to turn from
        // -1 to 0 after the tray exit.
        environment.endProcess = [this](int code) { exitCode_ = code; };
        window_ = std::make_unique<KeyboardDlg>(std::move(environment));
        AddMainWindowPages(*window_);
        // Taken before the window exists, so the second start at the end of the walk finds the
        // lock held.
        ASSERT_TRUE(lock_.Acquire(L"Brimlow"));
        ASSERT_NE(window_->CreateMainWindow(), nullptr);
        const HWND hwnd = window_->GetSafeHwnd();
        // When a second start signals, this posts a tray left-click to the window, which the walk
        // expects to show it again, not minimised.
        ASSERT_TRUE(activation_.Start(L"Brimlow", noBus_, [hwnd] {
            PostMessageW(hwnd, KeyboardDlg::kTrayMessage, KeyboardDlg::kTrayIconId, WM_LBUTTONDOWN);
        }));
    }

    // Runs the window's messages on this thread while `walk` runs on another, as a user at the
    // screen; ends when the walk has.
    void RunWhile(const std::function<void()>& walk) {
        // Taken before the user thread starts, so the WM_QUIT it posts lands in this thread's
        // queue.
        const DWORD self = GetCurrentThreadId();
        // An ASSERT failing inside walk returns from walk early; WM_QUIT is still posted and the
        // loop below still ends.
        std::thread user([&] {
            walk();
            PostThreadMessageW(self, WM_QUIT, 0, 0);
        });
        MSG msg;
        // GetMessageW returns 0 for WM_QUIT and -1 on error; either ends the loop.
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        user.join();
        // Stopped only after the walk, since its last steps need the second start to reach the
        // window.
        activation_.Stop();
    }

    // --- what the user does, from the walk's thread ---

    template <class Result>
    Result OnWindow(const std::function<Result()>& read) {
        // Controls are read on the window thread because the walk runs on another; Result must be
        // default constructible.
        Result result{};
        window_->RunOnWindowThread([&] { result = read(); });
        return result;
    }
    // Adds the window rectangle's top-left, so client (10, 20) of a window at (100, 50) becomes
    // (110, 70); no border or title bar is counted.
    CPoint Screen(CPoint client) {
        RECT rect{};
        GetWindowRect(window_->GetSafeHwnd(), &rect);
        return CPoint(rect.left + client.x, rect.top + client.y);
    }
    void Xdotool(const std::string& arguments) {
        // stderr joined to the output, so a failing call shows xdotool's message; the failure is
        // reported and the walk goes on.
        const CommandResult run = RunCommand("xdotool " + arguments + " 2>&1");
        EXPECT_EQ(run.exitCode, 0) << arguments << ": " << run.output;
    }
    // Button 1 is the left button and 3 the right, used below to open the menu on key C.
    void ClickScreen(CPoint at, int button = 1) {
        MoveTo(at);
        Xdotool("click " + std::to_string(button));
    }
    // Moves the pointer and waits until the server has it there (xdotool's --sync waits for a
    // move, so it is left out where the pointer is already).
    void MoveTo(CPoint at) {
        Window root = 0;
        Window child = 0;
        int x = 0;
        int y = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned mask = 0;
        // x and y come back in root coordinates, the same screen coordinates that Screen produces.
        XQueryPointer(probe_, DefaultRootWindow(probe_), &root, &child, &x, &y, &windowX, &windowY,
                      &mask);
        if (x != at.x || y != at.y) {
            Xdotool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y));
        }
    }
    void ClickClient(CPoint at, int button = 1) { ClickScreen(Screen(at), button); }
    // An unknown id gives an empty rectangle, so ClickControl would click client (0, 0).
    CRect ControlRect(UINT id) {
        return OnWindow<CRect>([&] {
            LumoUI::MControl* control = window_->GetControl(id);
            return control != nullptr ? control->GetRect() : CRect();
        });
    }
    void ClickControl(UINT id) { ClickClient(ControlRect(id).CenterPoint()); }
    void ClickTab(int item) {
        const auto tabs = [&] {
            return dynamic_cast<LumoUI::MTabCtrl*>(window_->GetControl(KeyboardDlg::kTabBarId));
        };
        // Stays -1 when no tab has the item id; the hover wait then never holds and fails with the
        // tab's number.
        int index = -1;
        const CRect rect = OnWindow<CRect>([&] {
            for (int i = 0; tabs() != nullptr && i < tabs()->GetItemCount(); ++i) {
                if (tabs()->GetItemID(i) == item) {
                    index = i;
                    return tabs()->GetItemInfo(i)->rect;
                }
            }
            return CRect();
        });
        // The user points at the tab once the keyboard write has ended and the window takes
        // input again, and sees it light up before clicking.
        EXPECT_TRUE(WaitFor([&] {
            return window_->IsQueueEmpty() && IsWindowEnabled(window_->GetSafeHwnd());
        })) << "the window takes input before tab "
            << item;
        // The click waits until the tab under the pointer reports hover, so it lands on a tab that
        // is lit.
        MoveTo(Screen(rect.CenterPoint()));
        EXPECT_TRUE(WaitFor([&] {
            return OnWindow<int>([&] { return tabs()->GetHoverItem(); }) == index;
        })) << "hover on tab "
            << item;
        // No move here: the pointer is already on the tab.
        Xdotool("click 1");
        EXPECT_TRUE(WaitFor([&] { return window_->CurrentTab() == item; })) << "tab " << item;
    }
    // A click on row `row` of a list of the pages.
    void ClickRow(UINT listId, int row) {
        // Row bounds counted from the list's top by item height, 80 pixels wide from its left;
        // with height 30, row 3 spans 90 to 120 and is clicked at 105. Scrolling is not counted,
        // so the row must be visible.
        const CRect rect = OnWindow<CRect>([&] {
            auto* list = dynamic_cast<LumoUI::DListBox*>(window_->GetControl(listId));
            const int height = list->GetItemHeight();
            const CRect box = list->GetRect();
            return CRect(box.left, box.top + row * height, box.left + 80,
                         box.top + (row + 1) * height);
        });
        ClickClient(rect.CenterPoint());
    }
    // FindItemData's result, handed to ClickRow as the row to click, so the click does not depend
    // on list order.
    int RowOf(UINT listId, long data) {
        return OnWindow<int>([&] {
            return dynamic_cast<LumoUI::DListBox*>(window_->GetControl(listId))->FindItemData(data);
        });
    }
    // Returns CPoint() when the picture has no key with that code; the point is clicked through
    // ClickClient as it is.
    CPoint KeyPoint(UINT pictureId, int keyCode) {
        return OnWindow<CPoint>([&] {
            auto* picture = dynamic_cast<LumoUI::KeyboardCtrl*>(window_->GetControl(pictureId));
            for (const LumoUI::KEY_INFO* item : picture->GetKeyItems()) {
                if (static_cast<int>(item->key_code) == keyCode) {
                    return picture->GetKeyRect(item->index).CenterPoint();
                }
            }
            return CPoint();
        });
    }

    // Waits until `done` holds, `limit` at most.
    static bool WaitFor(const std::function<bool()>& done,
                        std::chrono::steady_clock::duration limit = kStepLimit) {
        // Checked every 5 ms; done is tested before the deadline, so a condition that holds
        // exactly at the deadline still counts.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    // The pop-up window titled `title` once it shows.
    HWND WaitForDialog(const wchar_t* title) {
        // WaitFor's result is dropped; callers check the handle instead.
        HWND found = nullptr;
        WaitFor([&] {
            found = FindWindowW(nullptr, title);
            return found != nullptr && IsWindowVisible(found);
        });
        return found;
    }
    void ClickDialog(const wchar_t* title, CPoint client) {
        RECT rect{};
        // Offsets are from the dialog's window top-left, as Screen does for the main window.
        GetWindowRect(FindWindowW(nullptr, title), &rect);
        ClickScreen(CPoint(rect.left + client.x, rect.top + client.y));
    }
    // Waits until the worker has written what the step queued and the window takes input
    // again: the window takes none while a write runs or the wait dialog shows, and the user
    // waits for it. The call through the window thread lets the step's handler reach its wait
    // dialog first.
    bool Written() {
        if (!window_->WaitForQueuedWork(kStepLimit)) {
            return false;
        }
        // The empty call goes through the window thread before the checks below begin.
        window_->RunOnWindowThread([] {});
        return WaitFor([&] {
            const HWND wait = FindWindowW(nullptr, L"WaitDlg");
            return (wait == nullptr || !IsWindowVisible(wait)) &&
                   IsWindowEnabled(window_->GetSafeHwnd()) != 0 && window_->IsQueueEmpty();
        });
    }

    // The screen as the user sees it, once the window has painted what changed.
    void Shot(const std::string& name) {
        // Pending paints are done on the window thread, and XSync then waits for the server, so
        // the picture holds what changed.
        window_->RunOnWindowThread([&] { UpdateWindow(window_->GetSafeHwnd()); });
        XSync(probe_, False);
        const Window root = DefaultRootWindow(probe_);
        XWindowAttributes attributes{};
        XGetWindowAttributes(probe_, root, &attributes);
        XImage* image = XGetImage(probe_, root, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        // Wraps the X image's pixels with its own row stride, copying nothing; the surface is
        // destroyed before XDestroyImage frees those pixels.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(image->data), CAIRO_FORMAT_RGB24, image->width,
            image->height, image->bytes_per_line);
        ++shotCount_;
        // Two digits, so shot 7 becomes "07-..." and the files sort in walk order up to 99.
        const std::string number = (shotCount_ < 10 ? "0" : "") + std::to_string(shotCount_);
        const std::string path = shots_ / (number + "-" + name + ".png");
        EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
        XDestroyImage(image);
    }

    // 0 means no profile has that name; the database is read from the walk's thread.
    int ProfileNamed(const CString& name) {
        std::vector<ProfileRecord> profiles;
        database_.ListProfiles(profiles);
        for (const ProfileRecord& profile : profiles) {
            if (profile.name == name) {
                return profile.profile;
            }
        }
        return 0;
    }
    // True when any function slot maps key A to B.
    bool KeyboardRemapsAToB() {
        for (const auto& [slot, function] : keyboard_->State().functionSlots) {
            if (function.keyCode == kKeyA && function.usage == kKeyB) {
                return true;
            }
        }
        return false;
    }
    // A slot for the key counts only when its macro has at least one event.
    bool KeyboardPlaysMacroOn(int keyCode) {
        for (const auto& [slot, content] : keyboard_->State().macroSlots) {
            if (content.keyCode == keyCode && !content.events.empty()) {
                return true;
            }
        }
        return false;
    }
    int MacroEvents(int macro) {
        std::vector<MacroEvent> events;
        database_.ListMacroEvents(macro, events);
        return static_cast<int>(events.size());
    }
    // Rows shown in the macro event list, 0 while the list is missing.
    int RecordedRows() {
        return OnWindow<int>([&] {
            auto* list = dynamic_cast<LumoUI::CRecordList*>(window_->GetControl(kMacroEventListId));
            return list != nullptr ? list->GetItemCount() : 0;
        });
    }
    // Called inside OnWindow, on the window thread.
    bool IsShown(UINT id) {
        LumoUI::MControl* control = window_->GetControl(id);
        return control != nullptr && control->IsVisible() != 0;
    }
    bool Visible() { return IsWindowVisible(window_->GetSafeHwnd()) != 0; }
    static CString Language(int number) { return LanguageTexts::Instance().GetText(number); }

    // Declared first, so it is destroyed last, after the window and everything that used its
    // folders.
    IsolatedHome home_;
    std::unique_ptr<x11test::XvfbServer> server_;
    Display* probe_ = nullptr;
    fs::path shots_;
    int shotCount_ = 0;
    ScriptedFileChooser* files_ = nullptr;
    // Shared by the backend and the device manager; members are built in declaration order, so
    // sleeper_ and backend_ must stay above devices_.
    std::shared_ptr<VirtualSleeper> sleeper_ = std::make_shared<VirtualSleeper>();
    std::shared_ptr<SimulatedHidBackend> backend_ = std::make_shared<SimulatedHidBackend>(sleeper_);
    std::shared_ptr<SimulatedKeyboard> keyboard_;
    HidDeviceManager devices_{backend_, sleeper_};
    DeviceDatabase database_;
    SingleInstanceLock lock_;
    BusConnection noBus_;
    InstanceActivationServer activation_;
    // Written by endProcess on the window thread, read by the walk's thread.
    std::atomic<int> exitCode_{-1};
    // Declared last, so it is destroyed first among the members; TearDown already resets it.
    std::unique_ptr<KeyboardDlg> window_;
};

// An ASSERT inside the walk ends only the walk; the checks after RunWhile still run on what was
// reached.
TEST_F(WalkTest, AUserWalksThroughThePagesAndTheKeyboardAndDatabaseHoldWhatTheyDid) {
    Start();
    // walk holds the new profile's id and dimmed the stored brightness after the drag, -1 until
    // set.
    int walk = 0;
    int dimmed = -1;
    RunWhile([&] {
        // Start: the keyboard is found and written; its first page shows.
        ASSERT_TRUE(WaitFor([&] { return Visible() && window_->IsDevicePresent(); }));
        ASSERT_TRUE(Written());
        Shot("start");

        // The home page lists the keyboard; picking it opens its key page.
        ClickTab(0);
        Shot("home");
        // The row for device type 201; its rectangle is relative to the list, so the list's
        // top-left is added to give a client point.
        const CPoint row = OnWindow<CPoint>([&] {
            auto* list =
                dynamic_cast<LumoUI::CDeviceCtrl*>(window_->GetControl(KeyboardDlg::kDeviceListId));
            for (int index = 0; index < list->GetDeviceCount(); ++index) {
                LumoUI::CDeviceCtrl::Device device;
                if (list->GetDevice(index, &device) && device.deviceType == 201) {
                    const CPoint centre = device.rect.CenterPoint();
                    return CPoint(list->GetRect().left + centre.x, list->GetRect().top + centre.y);
                }
            }
            return CPoint();
        });
        ClickClient(row);
        // Tab 1 is the page with the profile buttons and key picture.
        ASSERT_TRUE(WaitFor([&] { return window_->CurrentTab() == 1; }));
        Shot("keyboard-picked");

        // A new profile, renamed in place.
        ClickControl(CustomKeyPage::kAddButtonId);
        // The new profile is expected under the name "Profile 4"; its id is then awaited as
        // current before renaming.
        ASSERT_TRUE(WaitFor([&] { return ProfileNamed(L"Profile 4") != 0; }));
        walk = ProfileNamed(L"Profile 4");
        ASSERT_TRUE(WaitFor([&] { return window_->CurrentProfile() == walk; }));
        ASSERT_TRUE(Written());
        ClickControl(CustomKeyPage::kRenameButtonId);
        // "Profile 4" has nine characters, so twelve BackSpaces clear it with three to spare
        // before "Walk" is typed.
        Xdotool("key --delay 5 --repeat 12 BackSpace type --delay 5 Walk");
        Xdotool("key Return");
        ASSERT_TRUE(WaitFor([&] { return ProfileNamed(L"Walk") == walk; }));
        ASSERT_TRUE(Written());
        Shot("profile-renamed");

        // Key A remapped to B through the picker.
        ClickClient(KeyPoint(CustomKeyPage::kPictureId, kKeyA));
        const CPoint b = OnWindow<CPoint>([&] {
            auto* picker = dynamic_cast<LumoUI::KeyFuncControl*>(
                window_->GetControl(CustomKeyPage::kPickerId));
            for (int i = 0; i < picker->GetItemCount(); ++i) {
                if (picker->GetItemData(i) == kKeyB) {
                    return picker->GetItemRect(i).CenterPoint();
                }
            }
            return CPoint();
        });
        ClickClient(b);
        ASSERT_TRUE(WaitFor([&] { return KeyboardRemapsAToB(); }));
        ASSERT_TRUE(Written());
        Shot("key-remapped");

        // A macro recorded from the keyboard and given to key C.
        ClickTab(2);
        ClickControl(kNewMacroId);
        int macro = 0;
        // The last macro listed is taken as the new one; 0 while the database has none.
        ASSERT_TRUE(WaitFor([&] {
            std::vector<MacroRecord> macros;
            database_.ListMacros(macros);
            macro = macros.empty() ? 0 : macros.back().macro_id;
            return macro != 0;
        }));
        ClickControl(kRecordButtonId);
        // The stop button showing is the sign that recording has begun.
        ASSERT_TRUE(
            WaitFor([&] { return OnWindow<bool>([&] { return IsShown(kStopButtonId); }); }));
        // a then b, 20 ms apart; the walk expects exactly four events from them.
        Xdotool("key --delay 20 a b");
        // Either the database or the shown list may reach four first.
        ASSERT_TRUE(WaitFor([&] { return MacroEvents(macro) >= 4 || RecordedRows() >= 4; }));
        ClickControl(kStopButtonId);
        ASSERT_TRUE(WaitFor([&] { return MacroEvents(macro) == 4; }));
        Shot("macro-recorded");
        ClickTab(1);
        // Right button on key C opens the menu window.
        ClickClient(KeyPoint(CustomKeyPage::kPictureId, kKeyC), 3);
        ASSERT_NE(WaitForDialog(L"Menu Window"), nullptr);
        // x 100, y 2 + 37 + 18 = 57 in the menu window; the dialog that follows is awaited.
        ClickDialog(L"Menu Window", CPoint(100, 2 + 37 * 1 + 18));
        ASSERT_NE(WaitForDialog(L"CustomKeyDlg"), nullptr);
        Shot("macro-dialog");
        // The click at (550, 329) in the dialog must leave key C playing a macro.
        ClickDialog(L"CustomKeyDlg", CPoint(550, 329));
        ASSERT_TRUE(WaitFor([&] { return KeyboardPlaysMacroOn(kKeyC); }));
        ASSERT_TRUE(Written());
        Shot("macro-assigned");

        // The profile exported and imported again as a new one, which becomes current.
        ClickTab(1);
        // The chooser answers with this path for both the export and the import, so one Add goes
        // just before each click that opens a dialog.
        const std::string file = home_.Folder() / "Walk copy.xml";
        files_->Add(ChosenFile(Utf8ToWide(file)));
        ClickControl(CustomKeyPage::kExportButtonId);
        ASSERT_TRUE(WaitFor([&] { return fs::exists(file); }));
        files_->Add(ChosenFile(Utf8ToWide(file)));
        ClickControl(CustomKeyPage::kImportButtonId);
        // The import is expected to be named after the file and to become current.
        ASSERT_TRUE(WaitFor([&] { return ProfileNamed(L"Walk copy") != 0; }));
        ASSERT_TRUE(
            WaitFor([&] { return window_->CurrentProfile() == ProfileNamed(L"Walk copy"); }));
        ASSERT_TRUE(Written());
        Shot("profile-imported");
        // Back to the walk's own profile.
        ClickRow(CustomKeyPage::kProfileListId, 3);
        ASSERT_TRUE(WaitFor([&] { return window_->CurrentProfile() == walk; }));
        ASSERT_TRUE(Written());

        // The light page: a mode, its brightness dragged down, then keys coloured one by one.
        ClickTab(3);
        ClickRow(LightPage::kModeListId, RowOf(LightPage::kModeListId, kBreathing));
        ASSERT_TRUE(WaitFor([&] { return database_.GetActiveLightMode(walk) == kBreathing; }));
        ASSERT_TRUE(Written());
        // Mode 2 in the database shows as modeIndex 1 on the keyboard.
        EXPECT_EQ(keyboard_->State().lightEffect->modeIndex, kBreathing - 1);
        Shot("light-mode");
        // The thumb taken and dragged to the track's left end in two moves; the window goes on
        // taking the drag while the first move's write runs.
        const CRect slider = ControlRect(LightPage::kBrightnessSliderId);
        const CRect thumb = OnWindow<CRect>([&] {
            return dynamic_cast<LumoUI::MSlider*>(
                       window_->GetControl(LightPage::kBrightnessSliderId))
                ->GetThumbRect();
        });
        // Grip is the thumb's centre; middle is 20 pixels left of the slider's centre and end 2
        // pixels inside its left edge, all at the grip's height.
        const CPoint grip = Screen(thumb.CenterPoint());
        const CPoint middle = Screen(CPoint(slider.CenterPoint().x - 20, grip.y));
        const CPoint end = Screen(CPoint(slider.left + 2, grip.y));
        LightModeRecord breathing;
        // -1 when the breathing mode has no stored record.
        const auto brightness = [&] {
            return database_.GetLightMode(walk, kBreathing, breathing) ? breathing.brightness : -1;
        };
        const auto moveTo = [&](CPoint at) { MoveTo(at); };
        const int bright = brightness();
        moveTo(grip);
        // The button stays down through both moves; Written below runs mid-drag, and mouseup comes
        // only at the left end.
        Xdotool("mousedown 1");
        moveTo(middle);
        // The first move alone must lower the stored brightness.
        ASSERT_TRUE(WaitFor([&] { return brightness() < bright; }));
        const int halfway = brightness();
        ASSERT_TRUE(Written());
        moveTo(end);
        ASSERT_TRUE(WaitFor([&] { return brightness() < halfway; }));
        Xdotool("mouseup 1");
        ASSERT_TRUE(Written());
        dimmed = brightness();
        // The keyboard's brightness is one below the stored value.
        EXPECT_EQ(keyboard_->State().lightEffect->brightness, dimmed - 1);
        Shot("brightness");
        ClickRow(LightPage::kModeListId, RowOf(LightPage::kModeListId, kCustom));
        ASSERT_TRUE(WaitFor([&] { return database_.GetActiveLightMode(walk) == kCustom; }));
        ASSERT_TRUE(Written());
        ClickControl(kGreenPreset);
        ASSERT_TRUE(Written());
        ClickClient(KeyPoint(LightPage::kPictureId, kKeyA));
        // Key A's position in the layout model indexes KeyColour on the keyboard.
        const int positionA = window_->Layouts().Model()->positions.PositionOf(kKeyA);
        ASSERT_TRUE(WaitFor([&] { return keyboard_->State().KeyColour(positionA) == kGreen; }));
        ASSERT_TRUE(Written());
        Shot("keys-coloured");

        // French and back, in the settings page's language list.
        ClickTab(5);
        // French first, then English, so the walk ends in English, as the final language check
        // requires.
        for (const int language : {kFrenchLanguage, kEnglishLanguage}) {
            // The click opens the drop-down; the wait polls until its window is visible, then adds
            // its window top-left to the language row's centre, CPoint() meaning not open yet.
            ClickControl(SettingsPage::kLanguageListId);
            CPoint choice;
            ASSERT_TRUE(WaitFor([&] {
                choice = OnWindow<CPoint>([&] {
                    auto* box = dynamic_cast<LumoUI::MComboBox*>(
                        window_->GetControl(SettingsPage::kLanguageListId));
                    LumoUI::CComboBoxWnd* dropDown = box->GetDropDown();
                    if (dropDown == nullptr || !IsWindowVisible(dropDown->GetSafeHwnd())) {
                        return CPoint();
                    }
                    RECT at{};
                    GetWindowRect(dropDown->GetSafeHwnd(), &at);
                    CPoint point =
                        dropDown->GetList()->GetRowRect(box->FindData(language)).CenterPoint();
                    point.Offset(at.left, at.top);
                    return point;
                });
                return choice != CPoint();
            }));
            ClickScreen(choice);
            ASSERT_TRUE(WaitFor([&] { return CurrentLanguage.load() == language; }));
            Shot(language == kFrenchLanguage ? "french" : "english");
        }

        // Closed to the tray (where no tray shows it, minimised), and back by starting again.
        ClickControl(KeyboardDlg::kCloseButtonId);
        ASSERT_NE(WaitForDialog(L"CloseWindowTipDlg"), nullptr);
        Shot("close-asks");
        // The click at (290, 165) in the dialog must lead to hiding, which the stored exit_mode
        // then shows.
        ClickDialog(L"CloseWindowTipDlg", CPoint(360 - 70, 200 - 35));
        // Hidden, or only minimised where no tray exists.
        ASSERT_TRUE(WaitFor([&] { return !Visible() || IsIconic(window_->GetSafeHwnd()); }));
        EXPECT_EQ(ReadRegistryInt(L"exit_mode"), KeyboardDlg::kCloseHides);
        // A second copy of the program must exit 0 with the message, and the activation server
        // then shows the window again.
        const CommandResult second = RunCommand(ShellQuote(BRIMLOW_EXECUTABLE) + " 2>&1");
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_EQ(second.output, "Brimlow is already running.\n");
        ASSERT_TRUE(WaitFor([&] { return Visible() && !IsIconic(window_->GetSafeHwnd()); }));
        Shot("shown-again");

        // The way out, as the tray menu's exit.
        PostMessageW(window_->GetSafeHwnd(), WM_COMMAND, KeyboardDlg::kTrayMenuExit, 0);
        ASSERT_TRUE(WaitFor([&] { return exitCode_.load() == 0; }));
    });

    // What the keyboard and the database hold.
    const SimulatedKeyboardState state = keyboard_->State();
    EXPECT_TRUE(KeyboardRemapsAToB());
    ASSERT_TRUE(state.lightEffect.has_value());
    EXPECT_EQ(state.lightEffect->modeIndex, kCustom - 1);
    EXPECT_EQ(state.KeyColour(window_->Layouts().Model()->positions.PositionOf(kKeyA)), kGreen);
    EXPECT_EQ(database_.GetActiveProfile(), walk);
    KeyAssignment remap;
    ASSERT_TRUE(database_.GetKeyAssignment(walk, 0, kKeyA, remap));
    EXPECT_EQ(remap.macro_type, kKeyFunctionType);
    EXPECT_EQ(remap.macro_value, kKeyB);
    KeyAssignment copied;
    // The imported copy carries the same A-to-B remap through the exported file.
    ASSERT_TRUE(database_.GetKeyAssignment(ProfileNamed(L"Walk copy"), 0, kKeyA, copied));
    EXPECT_EQ(copied.macro_value, kKeyB);
    LightModeRecord breathing;
    ASSERT_TRUE(database_.GetLightMode(walk, kBreathing, breathing));
    // The value the drag stored is still the breathing mode's brightness.
    EXPECT_EQ(breathing.brightness, dimmed);
    EXPECT_EQ(database_.GetActiveLightMode(walk), kCustom);
    EXPECT_EQ(ReadLanguageSetting(), kEnglishLanguage);
    EXPECT_EQ(ReadRegistryInt(L"exit_mode"), KeyboardDlg::kCloseHides);
    EXPECT_TRUE(KeyboardPlaysMacroOn(kKeyC));
    KeyAssignment macroKey;
    ASSERT_TRUE(database_.GetKeyAssignment(walk, 0, kKeyC, macroKey));
    EXPECT_EQ(macroKey.macro_type, kMacroFunctionType);
    // One shot per step: start, home, keyboard-picked, profile-renamed, key-remapped,
    // macro-recorded, macro-dialog, macro-assigned, profile-imported, light-mode, brightness,
    // keys-coloured, french, english, close-asks, shown-again, so a walk cut short fails here.
    EXPECT_EQ(shotCount_, 16);
}

}  // namespace

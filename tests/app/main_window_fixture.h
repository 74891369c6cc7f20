// The main window on the headless display in virtual time, talking to simulated keyboards, with
// a program folder of its own (the shipped layouts and skins, a catalogue whose update address
// is a loopback server) and recording stand-ins for what leaves the program: the desktop's
// opener, the key functions carried out on the computer and the end of the process.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/keyboard_dlg.h"
#include "app/registry_settings.h"
#include "device/hid/virtual_sleeper.h"
#include "device/sim/simulated_hid_backend.h"
#include "device/sim/simulated_keyboard_state.h"
#include "lumoui/controls/m_text.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/win/headless/headless_backend.h"
#include "lumoui/win/win_api.h"
#include "os/folders.h"
#include "storage/key_assignment.h"
#include "support/loopback_http_server.h"
#include "support/temp_folder.h"

namespace mainwindow {

// Opens nothing; remembers what it was asked to open.
class RecordingOpener final : public DesktopOpener {
public:
    bool Open(const std::string& target) override {
        const std::lock_guard guard(lock_);
        opened_.push_back(target);
        return true;
    }
    std::vector<std::string> Opened() const {
        const std::lock_guard guard(lock_);
        return opened_;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::string> opened_;
};

// The key functions on the computer as far as the main window drives them: which profile was
// armed, the texts typed, a held key that only a release lets go.
class RecordingSoftwareKeys final : public SoftwareKeys {
public:
    bool Prepare(HWND, const std::vector<MatchEntry>&, std::function<void()> macroQueued,
                 std::function<void()>) override {
        const std::lock_guard guard(lock_);
        macroQueued_ = std::move(macroQueued);
        return true;
    }
    bool ApplySoftwareKeys(DeviceDatabase&, int profile, int) override {
        const std::lock_guard guard(lock_);
        applied.push_back(profile);
        return true;
    }
    bool PlayQueuedMacro(DeviceDatabase&) override {
        const std::lock_guard guard(lock_);
        if (queued_.empty()) {
            return false;
        }
        played.push_back(queued_.front());
        queued_.erase(queued_.begin());
        return true;
    }
    bool HasQueuedMacro() const override {
        const std::lock_guard guard(lock_);
        return !queued_.empty();
    }
    void TypeText(const CString& text) override {
        const std::lock_guard guard(lock_);
        typed.push_back(text);
    }
    void ReleaseAndStop() override {
        keyHeld = false;
        ++releases;
    }

    // A macro joins the playback queue, as the key filter's thread does it.
    void QueueMacro(int id) {
        std::function<void()> wake;
        {
            const std::lock_guard guard(lock_);
            queued_.push_back(id);
            wake = macroQueued_;
        }
        if (wake) {
            wake();
        }
    }
    std::vector<int> Applied() const {
        const std::lock_guard guard(lock_);
        return applied;
    }

    std::atomic<bool> keyHeld{false};
    std::atomic<int> releases{0};
    std::vector<int> applied;
    std::vector<int> played;
    std::vector<CString> typed;

private:
    mutable std::mutex lock_;
    std::vector<int> queued_;
    std::function<void()> macroQueued_;
};

// The simulated keyboards' arrivals and removals, and those the test sends itself.
class TestDeviceWatch final : public DeviceWatch {
public:
    explicit TestDeviceWatch(std::shared_ptr<SimulatedHidBackend> backend)
        : backend_(std::move(backend)) {}
    bool Start(DeviceChangeCallback callback) override {
        {
            const std::lock_guard guard(lock_);
            callback_ = std::move(callback);
        }
        backend_->SetDeviceChangeCallback(
            [this](DeviceChange change, const CString& name) { Send(change, name); });
        return true;
    }
    void Stop() override {
        backend_->SetDeviceChangeCallback({});
        const std::lock_guard guard(lock_);
        callback_ = {};
    }
    void Send(DeviceChange change, const CString& name) {
        const std::lock_guard guard(lock_);
        if (callback_) {
            callback_(change, name);
        }
    }

private:
    std::shared_ptr<SimulatedHidBackend> backend_;
    std::mutex lock_;
    DeviceChangeCallback callback_;
};

// A sleeper whose waits of one length block until the test opens the gate: holds the worker
// inside a command.
class GateSleeper final : public Sleeper {
public:
    explicit GateSleeper(std::shared_ptr<VirtualSleeper> inner) : inner_(std::move(inner)) {}
    void Sleep(std::chrono::milliseconds duration) override {
        std::unique_lock guard(lock_);
        if (duration == gated_) {
            waiting_ = true;
            changed_.notify_all();
            changed_.wait(guard, [this] { return open_; });
            waiting_ = false;
        }
        guard.unlock();
        inner_->Sleep(duration);
    }
    std::chrono::nanoseconds Now() const override { return inner_->Now(); }

    void Close(std::chrono::milliseconds duration) {
        const std::lock_guard guard(lock_);
        gated_ = duration;
        open_ = false;
    }
    void Open() {
        const std::lock_guard guard(lock_);
        open_ = true;
        changed_.notify_all();
    }
    bool WaitUntilHeld() {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, std::chrono::seconds(10), [this] { return waiting_; });
    }

private:
    std::shared_ptr<VirtualSleeper> inner_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::chrono::milliseconds gated_{-1};
    bool open_ = true;
    bool waiting_ = false;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline const std::string kOut = BRIMLOW_OUT_DIR;

// The remap the tests store and then look for on the keyboard: key A (usage 0x04) plays B
// (0x05), in `profile`.
inline KeyAssignment RemapAToB(int profile) {
    KeyAssignment remap;
    remap.profile = profile;
    remap.key_code = 0x04;
    remap.macro_type = kKeyFunctionType;
    remap.macro_value = 0x05;
    remap.macro_desc = L"B";
    return remap;
}

// Whether the keyboard's function slots hold that remap.
inline bool HoldsRemapAToB(const SimulatedKeyboardState& state) {
    for (const auto& [slot, function] : state.functionSlots) {
        if (function.keyCode == 0x04 && function.usage == 0x05) {
            return true;
        }
    }
    return false;
}

// The window titled `title` once it is shown, waiting ten seconds at most (from any thread).
inline HWND WaitForWindow(const wchar_t* title) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const HWND hwnd = FindWindowW(nullptr, title);
        if (hwnd != nullptr && IsWindowVisible(hwnd)) {
            return hwnd;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
}

// Waits until a click at `screen` reaches `hwnd` (or a child of it), ten seconds at most. A
// layered window lets clicks through where it has not drawn yet, so a window that has just
// been shown may not take them before its first paint.
inline bool WaitUntilReachable(HWND hwnd, CPoint screen) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const HWND at = LumoUI::GetHeadlessBackend()->WindowAt(screen);
        if (at != nullptr && (at == hwnd || IsChild(hwnd, at))) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Clicks at client points of a modal window from another thread while the test's thread runs
// its modal loop, as a user would: the pointer moves there first.
class ModalClicker {
public:
    ModalClicker(const wchar_t* title, std::vector<CPoint> clicks)
        : thread_([this, title, clicks] {
              const HWND hwnd = WaitForWindow(title);
              if (hwnd == nullptr) {
                  return;
              }
              found_ = true;
              RECT rect{};
              GetWindowRect(hwnd, &rect);
              for (const CPoint& at : clicks) {
                  const CPoint point(rect.left + at.x, rect.top + at.y);
                  if (!WaitUntilReachable(hwnd, point)) {
                      // Fail the test rather than leave its modal loop waiting.
                      found_ = false;
                      PostMessageW(hwnd, WM_CLOSE, 0, 0);
                      return;
                  }
                  LumoUI::GetHeadlessBackend()->MoveMouse(CPoint(point.x - 2, point.y - 2));
                  LumoUI::GetHeadlessBackend()->Click(point);
              }
          }) {}
    ~ModalClicker() { Join(); }
    // Whether the window came.
    bool Join() {
        if (thread_.joinable()) {
            thread_.join();
        }
        return found_;
    }

private:
    std::atomic<bool> found_{false};
    std::thread thread_;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = LumoUI::UseHeadlessBackend();
        ASSERT_NE(display, nullptr) << "a window of an earlier test survived";
        LumoUI::SetApplicationFolder(Utf8ToWide(kOut + "/"));
        // The shipped catalogue, asking the loopback server for program updates.
        std::string config = ReadText(kOut + "/config.xml");
        const std::string shipped = "https://update.brimlow.example/";
        config.replace(config.find(shipped), shipped.size(), server.Url("/program/"));
        program.WriteFile("config.xml", config);
        std::filesystem::create_directory_symlink(kOut + "/layouts", program / "layouts");
        std::filesystem::create_directory_symlink(kOut + "/skins", program / "skins");
        std::filesystem::create_directories(home.DataHome() + "/Brimlow Files/db");
        server.Serve("/program/version", {200, "1.0.0"});
        // The settings key exists from the first start on.
        ReadLanguageSetting();
    }

    void TearDown() override {
        window.reset();
        LumoUI::HeadlessBackend::Pump();
        LumoUI::SetApplicationFolder(L"");
    }

    MainWindowEnvironment Environment() {
        MainWindowEnvironment environment;
        environment.devices = &devices;
        environment.database = &database;
        environment.programFolder = Utf8ToWide(program.Path() + "/");
        environment.userDataFolder = Utf8ToWide(home.DataHome() + "/Brimlow Files/");
        environment.softwareKeys = keys;
        auto deviceWatch = std::make_unique<TestDeviceWatch>(backend);
        watch = deviceWatch.get();
        environment.deviceWatch = std::move(deviceWatch);
        environment.makeLighting = [](MusicLevelTarget&) { return nullptr; };
        environment.opener = opener;
        environment.useBus = false;
        environment.endProcess = [this](int code) {
            const std::lock_guard guard(exitsLock);
            exits.push_back(code);
        };
        return environment;
    }

    // Makes the window and lets it settle: the update check and the first connect have run.
    void Open(MainWindowEnvironment environment) {
        window = std::make_unique<KeyboardDlg>(std::move(environment));
        ASSERT_NE(window->CreateMainWindow(), nullptr);
        ASSERT_TRUE(Settle());
    }
    void Open() { Open(Environment()); }

    // Advances virtual time until the worker has nothing left to do.
    bool Settle() {
        for (int i = 0; i < 500; ++i) {
            display->AdvanceTime(KeyboardDlg::kIntervalMs);
            if (window->IsQueueEmpty() && window->IsAsleep()) {
                LumoUI::HeadlessBackend::Pump();
                return true;
            }
        }
        return false;
    }

    HWND Hwnd() const { return window->GetSafeHwnd(); }
    CString Text(UINT id) {
        auto* control = dynamic_cast<LumoUI::MControlFont*>(window->GetControl(id));
        return control != nullptr ? control->GetTitle() : L"<none>";
    }
    bool Visible(UINT id) {
        LumoUI::MControl* control = window->GetControl(id);
        return control != nullptr && control->IsVisible() != 0;
    }
    // A point of the window's client area on the screen.
    CPoint Screen(int x, int y) {
        RECT rect{};
        GetWindowRect(Hwnd(), &rect);
        return CPoint(rect.left + x, rect.top + y);
    }
    // Waits until the main window would take a click at `screen`, ten seconds at most: no
    // command of the worker is queued or running (the worker disables the window while it
    // writes to the keyboard, and a press or release on a disabled window is dropped), the
    // window is enabled and the point reaches it. Calls the worker sends to this thread are
    // served meanwhile.
    bool WaitUntilClickable(CPoint screen) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            LumoUI::HeadlessBackend::Pump();
            const HWND at = display->WindowAt(screen);
            if (window->IsQueueEmpty() && IsWindowEnabled(Hwnd()) &&
                (at == Hwnd() || (at != nullptr && IsChild(Hwnd(), at)))) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // A click on the main window at a screen point once it takes one, after the pointer moved
    // there, as a user's does.
    void ClickScreen(CPoint screen, LumoUI::MouseButton button = LumoUI::MouseButton::kLeft) {
        EXPECT_TRUE(WaitUntilClickable(screen))
            << "the window takes no click at " << screen.x << "," << screen.y;
        ClickScreenAsIs(screen, button);
    }
    void ClickClient(int x, int y) { ClickScreen(Screen(x, y)); }
    // The same click whether or not the window takes it: for a window that must refuse it.
    void ClickScreenAsIs(CPoint screen, LumoUI::MouseButton button = LumoUI::MouseButton::kLeft) {
        display->MoveMouse(CPoint(screen.x - 2, screen.y - 2));
        LumoUI::HeadlessBackend::Pump();
        display->Click(screen, button);
        LumoUI::HeadlessBackend::Pump();
    }
    static CString Language(int number) { return LanguageTexts::Instance().GetText(number); }

    IsolatedHome home;
    TempFolder program;
    LoopbackHttpServer server;
    LumoUI::HeadlessBackend* display = nullptr;
    std::shared_ptr<VirtualSleeper> sleeper = std::make_shared<VirtualSleeper>();
    std::shared_ptr<SimulatedHidBackend> backend = std::make_shared<SimulatedHidBackend>(sleeper);
    HidDeviceManager devices{backend, sleeper};
    DeviceDatabase database;
    std::shared_ptr<RecordingSoftwareKeys> keys = std::make_shared<RecordingSoftwareKeys>();
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    // The ends of the process asked for (an installer's start asks from the update thread).
    std::vector<int> Exits() {
        const std::lock_guard guard(exitsLock);
        return exits;
    }
    std::mutex exitsLock;
    std::vector<int> exits;
    TestDeviceWatch* watch = nullptr;
    std::unique_ptr<KeyboardDlg> window;
};

}  // namespace mainwindow

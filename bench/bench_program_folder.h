// The program folder, main-window environment and window rig that the window benchmarks run
// with.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "app/keyboard_dlg.h"
#include "device/hid/virtual_sleeper.h"
#include "device/sim/simulated_hid_backend.h"
#include "device/sim/simulated_keyboard_identity.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/win/headless/headless_backend.h"
#include "support/temp_folder.h"

// Stages `program` as the program folder: the shipped catalogue with its update address turned
// to a closed local port (no benchmark waits on the network), the layouts and skins linked; and
// the user's database folder in `home`.
inline void StageBenchProgram(TempFolder& program, const IsolatedHome& home) {
    const std::string out = BRIMLOW_OUT_DIR;
    std::ifstream shipped(out + "/config.xml");
    std::stringstream text;
    text << shipped.rdbuf();
    std::string config = text.str();
    const std::string address = "https://update.brimlow.example/";
    if (const size_t at = config.find(address); at != std::string::npos) {
        config.replace(at, address.size(), "http://127.0.0.1:9/");
    }
    program.WriteFile("config.xml", config);
    std::filesystem::create_directory_symlink(out + "/layouts", program / "layouts");
    std::filesystem::create_directory_symlink(out + "/skins", program / "skins");
    std::filesystem::create_directories(home.DataHome() + "/Brimlow Files/db");
}

// The main window's environment over that folder: no lighting engines, no bus, no exit.
inline MainWindowEnvironment BenchEnvironment(HidDeviceManager& devices, DeviceDatabase& database,
                                              const TempFolder& program, const IsolatedHome& home) {
    MainWindowEnvironment environment;
    environment.devices = &devices;
    environment.database = &database;
    environment.programFolder = Utf8ToWide(program.Path() + "/");
    environment.userDataFolder = Utf8ToWide(home.DataHome() + "/Brimlow Files/");
    environment.makeLighting = [](MusicLevelTarget&) { return nullptr; };
    environment.useBus = false;
    environment.endProcess = [](int) {};
    return environment;
}

// The moment the keyboard's first report came after `act`, noted on the thread that wrote it
// as the keyboard took it, so that the window's painting after it does not count. This thread
// sleeps meanwhile; with `pump`, it serves the window's messages as they come (the worker may
// call on it) and is woken by the report.
inline std::chrono::steady_clock::time_point FirstReportAfter(SimulatedKeyboard& keyboard,
                                                              const std::function<void()>& act,
                                                              bool pump = false) {
    std::chrono::steady_clock::time_point arrived;
    std::atomic<bool> done{false};
    const DWORD thread = GetCurrentThreadId();
    keyboard.SetReportCallback([&](const RecordedReport&) {
        if (done.load()) {
            return;
        }
        arrived = std::chrono::steady_clock::now();
        done.store(true);
        done.notify_all();
        if (pump) {
            PostThreadMessageW(thread, WM_NULL, 0, 0);
        }
    });
    act();
    if (pump) {
        // A report that comes after the look at `done` leaves its message in the queue, so the
        // wait returns for it.
        for (LumoUI::HeadlessBackend::Pump(); !done.load(); LumoUI::HeadlessBackend::Pump()) {
            WaitMessage();
        }
    } else {
        done.wait(false);
    }
    keyboard.SetReportCallback(nullptr);
    return arrived;
}

// What a benchmark's main window runs on: the headless display (with `options`), a staged
// program folder, simulated devices in virtual time and the database.
struct BenchProgram {
    explicit BenchProgram(const LumoUI::HeadlessOptions& options = {}) {
        display = LumoUI::UseHeadlessBackend(options);
        const std::string out = BRIMLOW_OUT_DIR;
        LumoUI::SetApplicationFolder(Utf8ToWide(out + "/"));
        StageBenchProgram(program, home);
    }
    ~BenchProgram() { LumoUI::SetApplicationFolder(L""); }
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    IsolatedHome home;
    TempFolder program;
    LumoUI::HeadlessBackend* display = nullptr;
    std::shared_ptr<VirtualSleeper> sleeper = std::make_shared<VirtualSleeper>();
    std::shared_ptr<SimulatedHidBackend> backend = std::make_shared<SimulatedHidBackend>(sleeper);
    HidDeviceManager devices{backend, sleeper};
    DeviceDatabase database;
};

// The main window of a benchmark against one simulated keyboard. The benchmark makes the
// window; the rig closes it.
struct BenchWindowRig : BenchProgram {
    explicit BenchWindowRig(SimulatedKeyboardIdentity identity) {
        keyboard = backend->AddKeyboard(std::move(identity));
    }
    ~BenchWindowRig() {
        window.reset();
        LumoUI::HeadlessBackend::Pump();
    }

    // Runs virtual time until the window's queue is empty and its worker asleep.
    void Settle() {
        for (int i = 0; i < 2000 && !(window->IsQueueEmpty() && window->IsAsleep()); ++i) {
            display->AdvanceTime(KeyboardDlg::kIntervalMs);
        }
        LumoUI::HeadlessBackend::Pump();
    }

    // Keys 0x04 to 0x2B of `profile` remapped, each to play another letter.
    void SaveFortyRemaps(int profile) {
        for (int i = 0; i < 40; ++i) {
            KeyAssignment remap;
            remap.profile = profile;
            remap.key_code = 0x04 + i;
            remap.macro_type = kKeyFunctionType;
            remap.macro_value = 0x04 + (i + profile) % 26;
            remap.macro_desc = L"X";
            database.SaveKeyAssignment(remap);
        }
    }

    std::shared_ptr<SimulatedKeyboard> keyboard;
    std::unique_ptr<KeyboardDlg> window;
};

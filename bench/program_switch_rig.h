// The main window that the per-program switch benchmarks run: on the headless display with the
// custom key page, against the simulated keyboard (protocol waits in virtual time), following
// the active window through the source it is given. Ten profiles of 40 remapped keys each, so
// that every switch writes the keyboard.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "app/keyboard_dlg.h"
#include "bench_program_folder.h"
#include "device/hid/virtual_sleeper.h"
#include "device/sim/simulated_hid_backend.h"
#include "device/sim/simulated_keyboard_identity.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/win/headless/headless_backend.h"
#include "pages/custom_key_page.h"
#include "profiles/program_links.h"
#include "support/temp_folder.h"

struct ProgramSwitchRig {
    using Clock = std::chrono::steady_clock;

    ProgramSwitchRig(SimulatedKeyboardIdentity identity,
                     std::unique_ptr<ActiveWindowSource> source) {
        display = LumoUI::UseHeadlessBackend();
        LumoUI::SetApplicationFolder(Utf8ToWide(std::string(BRIMLOW_OUT_DIR) + "/"));
        StageBenchProgram(program, home);
        keyboard = backend->AddKeyboard(std::move(identity));

        MainWindowEnvironment environment = BenchEnvironment(devices, database, program, home);
        environment.activeWindows = std::move(source);
        window = std::make_unique<KeyboardDlg>(std::move(environment));
        window->AddPage(std::make_unique<CustomKeyPage>());
        window->CreateMainWindow();
        Settle();
        window->SelectTab(1);
        Fill();
        Settle();
    }
    ~ProgramSwitchRig() {
        window.reset();
        LumoUI::HeadlessBackend::Pump();
        LumoUI::SetApplicationFolder(L"");
    }
    ProgramSwitchRig(const ProgramSwitchRig&) = delete;
    ProgramSwitchRig& operator=(const ProgramSwitchRig&) = delete;

    void Settle() {
        for (int i = 0; i < 2000 && !(window->IsQueueEmpty() && window->IsAsleep()); ++i) {
            display->AdvanceTime(KeyboardDlg::kIntervalMs);
        }
        LumoUI::HeadlessBackend::Pump();
    }

    // Profile `profile` (1 to 10) is linked to a program; the page shows it.
    void Link(int profile, const ProgramLink& link) {
        LinkProfile(database, profile, link);
        window->RefreshPages(kKeyPageBit);
    }

    // Pumps the window thread (which serves the worker's calls) until the keyboard has a
    // report; the report's moment, noted by a thread of its own that looks every 20
    // microseconds.
    Clock::time_point PumpUntilFirstReport() {
        Clock::time_point arrived;
        std::atomic<bool> done{false};
        std::thread watcher([&] {
            while (keyboard->Reports().empty()) {
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
            arrived = Clock::now();
            done = true;
        });
        while (!done) {
            LumoUI::HeadlessBackend::Pump();
        }
        watcher.join();
        return arrived;
    }

    IsolatedHome home;
    TempFolder program;
    LumoUI::HeadlessBackend* display = nullptr;
    std::shared_ptr<VirtualSleeper> sleeper = std::make_shared<VirtualSleeper>();
    std::shared_ptr<SimulatedHidBackend> backend = std::make_shared<SimulatedHidBackend>(sleeper);
    HidDeviceManager devices{backend, sleeper};
    DeviceDatabase database;
    std::shared_ptr<SimulatedKeyboard> keyboard;
    std::unique_ptr<KeyboardDlg> window;

private:
    // Ten profiles with 40 remapped keys each, every one playing other keys.
    void Fill() {
        for (int profile = 1; profile <= 10; ++profile) {
            if (profile > 3) {
                database.InsertProfile({0, L"Extra " + std::to_wstring(profile), 0, L"", 0});
            }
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
        window->RefreshPages(kKeyPageBit);
    }
};

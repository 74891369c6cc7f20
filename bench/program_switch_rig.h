// The main window that the per-program switch benchmarks run: on the headless display with the
// custom key page, against the simulated keyboard (protocol waits in virtual time), following
// the active window through the source it is given. Ten profiles of 40 remapped keys each, so
// that every switch writes the keyboard.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "bench_program_folder.h"
#include "pages/custom_key_page.h"
#include "profiles/program_links.h"

struct ProgramSwitchRig : BenchWindowRig {
    using Clock = std::chrono::steady_clock;

    ProgramSwitchRig(SimulatedKeyboardIdentity identity, std::unique_ptr<ActiveWindowSource> source)
        : BenchWindowRig(std::move(identity)) {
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
    // Profile `profile` (1 to 10) is linked to a program; the page shows it.
    void Link(int profile, const ProgramLink& link) {
        LinkProfile(database, profile, link);
        window->RefreshPages(kKeyPageBit);
    }

    // Serves the window thread's messages (the worker calls on it) until the keyboard takes a
    // report; the report's moment.
    Clock::time_point PumpUntilFirstReport() {
        return FirstReportAfter(
            *keyboard, [] {}, true);
    }

private:
    // Ten profiles with 40 remapped keys each, every one playing other keys.
    void Fill() {
        for (int profile = 1; profile <= 10; ++profile) {
            if (profile > 3) {
                database.InsertProfile({0, L"Extra " + std::to_wstring(profile), 0, L"", 0});
            }
            SaveFortyRemaps(profile);
        }
        window->RefreshPages(kKeyPageBit);
    }
};

// How long a per-program profile switch takes from the desktop telling of a new active window
// until the keyboard gets its first report: the main window on the headless display with the
// custom key page, against the simulated keyboard, told by a stand-in desktop. The protocol's
// waits run in virtual time, so what is measured is the program's own work: waking the worker,
// taking the latest window, handing it to the window thread, dropping links of programs that
// are gone, finding the linked profile, the page showing it, the comparison with what the
// keyboard holds, and building the first report. Ten profiles of 40 assignments each, four of
// them linked to programs; two programs are activated in turn. The goal is under 10 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/keyboard_dlg.h"
#include "app/stand_in_active_windows.h"
#include "bench_program_folder.h"
#include "device/hid/virtual_sleeper.h"
#include "device/sim/simulated_hid_backend.h"
#include "device/sim/simulated_keyboard_identity.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/win/headless/headless_backend.h"
#include "pages/custom_key_page.h"
#include "profiles/program_links.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

struct SwitchRig : BenchWindowRig {
    explicit SwitchRig(SimulatedKeyboardIdentity identity) : BenchWindowRig(std::move(identity)) {
        for (const char* name : {"editor", "viewer", "mail", "chat"}) {
            program.WriteFile(std::string("apps/") + name, "#!/bin/sh\n");
        }
        MainWindowEnvironment environment = BenchEnvironment(devices, database, program, home);
        auto source = std::make_unique<StandInActiveWindows>();
        desktop = source.get();
        environment.activeWindows = std::move(source);
        window = std::make_unique<KeyboardDlg>(std::move(environment));
        window->AddPage(std::make_unique<CustomKeyPage>());
        window->CreateMainWindow();
        Settle();
        window->SelectTab(1);
        Fill();
        Settle();
    }

    // Ten profiles with 40 remapped keys each, the first four linked to programs.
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
        const char* const names[] = {"editor", "viewer", "mail", "chat"};
        for (int i = 0; i < 4; ++i) {
            LinkProfile(database, 2 + i, LinkOfWindow(App(names[i])));
        }
        window->RefreshPages(kKeyPageBit);
    }

    WindowIdentity App(const std::string& name) {
        return {.pid = 4000, .exePath = program / ("apps/" + name), .wmClass = name};
    }

    StandInActiveWindows* desktop = nullptr;
};

void MeasureFocusChange(benchmark::State& state, SimulatedKeyboardIdentity identity) {
    SwitchRig rig(std::move(identity));
    bool editor = false;
    for (auto _ : state) {
        editor = !editor;
        rig.keyboard->ClearReports();
        Clock::time_point start;
        // The window thread serves the worker's call meanwhile.
        const Clock::time_point arrived = FirstReportAfter(
            *rig.keyboard,
            [&] {
                start = Clock::now();
                rig.desktop->Activate(rig.App(editor ? "editor" : "viewer"));
            },
            true);
        state.SetIterationTime(std::chrono::duration<double>(arrived - start).count());
        rig.Settle();
    }
}

void BM_FocusChangeFirstFamily(benchmark::State& state) {
    MeasureFocusChange(state, SimulatedK102());
}
BENCHMARK(BM_FocusChangeFirstFamily)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FocusChangeSecondFamily(benchmark::State& state) {
    MeasureFocusChange(state, SimulatedK201(0));
}
BENCHMARK(BM_FocusChangeSecondFamily)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

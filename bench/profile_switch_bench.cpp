// How long a profile switch takes from the click on the profile list until the keyboard gets
// its first report: the main window on the headless display with the custom key page, against
// the simulated keyboard. The protocol's waits run in virtual time, so what is measured is the
// program's own work: the click's routing, the page showing the profile (its marks and tips),
// the comparison with what the keyboard holds, queueing and waking the worker, reading the
// profile from the database and building the first report. Two profiles of 40 assignments
// each, different keys and light, are switched back and forth. The goal is under 5 ms. The
// window's painting after the click runs on while the worker writes and is not waited for.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/keyboard_dlg.h"
#include "bench_program_folder.h"
#include "device/hid/virtual_sleeper.h"
#include "device/sim/simulated_hid_backend.h"
#include "device/sim/simulated_keyboard_identity.h"
#include "lumoui/controls/d_list_box.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/win/headless/headless_backend.h"
#include "pages/custom_key_page.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

struct SwitchRig : BenchWindowRig {
    explicit SwitchRig(SimulatedKeyboardIdentity identity) : BenchWindowRig(std::move(identity)) {
        window = std::make_unique<KeyboardDlg>(BenchEnvironment(devices, database, program, home));
        auto page = std::make_unique<CustomKeyPage>();
        keyPage = page.get();
        window->AddPage(std::move(page));
        window->CreateMainWindow();
        Settle();
        window->SelectTab(1);
        Fill();
        Settle();
    }

    // Profiles 1 and 2 with 40 remapped keys each and a light mode of their own.
    void Fill() {
        int row = 0;
        for (const int profile : {1, 2}) {
            SaveFortyRemaps(profile);
            LightModeRecord light;
            light.profile = profile;
            light.mode = 3;
            light.brightness = profile;
            light.speed = 2;
            database.InsertLightMode(light);
            ++row;
        }
        window->RefreshPages(kKeyPageBit);
    }

    // The client point of the profile list's row `row`, on the screen.
    CPoint RowPoint(int row) {
        RECT rect{};
        GetWindowRect(window->GetSafeHwnd(), &rect);
        return CPoint(rect.left + 200, rect.top + 100 + 32 * row + 16);
    }

    CustomKeyPage* keyPage = nullptr;
};

void MeasureSwitch(benchmark::State& state, SimulatedKeyboardIdentity identity) {
    SwitchRig rig(std::move(identity));
    int row = 0;
    for (auto _ : state) {
        row = 1 - row;
        rig.database.SetActiveLightMode(row + 1, 3);
        rig.display->MoveMouse(rig.RowPoint(row));
        LumoUI::HeadlessBackend::Pump();
        rig.keyboard->ClearReports();
        Clock::time_point start;
        const Clock::time_point arrived = FirstReportAfter(*rig.keyboard, [&] {
            start = Clock::now();
            rig.display->Click(rig.RowPoint(row));
            LumoUI::HeadlessBackend::Pump();
        });
        state.SetIterationTime(std::chrono::duration<double>(arrived - start).count());
        rig.Settle();
    }
}

// The switch alone, as a key function or the per-program switch makes it: no click, and no
// painting meanwhile.
void MeasureSwitchCall(benchmark::State& state, SimulatedKeyboardIdentity identity) {
    SwitchRig rig(std::move(identity));
    int profile = 1;
    for (auto _ : state) {
        profile = 3 - profile;
        rig.database.SetActiveLightMode(profile, 3);
        rig.keyboard->ClearReports();
        Clock::time_point start;
        const Clock::time_point arrived = FirstReportAfter(*rig.keyboard, [&] {
            start = Clock::now();
            rig.window->SwitchProfile(profile);
        });
        state.SetIterationTime(std::chrono::duration<double>(arrived - start).count());
        rig.Settle();
    }
}

void BM_SwitchCallFirstFamily(benchmark::State& state) {
    MeasureSwitchCall(state, SimulatedK102());
}
BENCHMARK(BM_SwitchCallFirstFamily)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SwitchCallSecondFamily(benchmark::State& state) {
    MeasureSwitchCall(state, SimulatedK201(0));
}
BENCHMARK(BM_SwitchCallSecondFamily)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProfileSwitchFirstFamily(benchmark::State& state) {
    MeasureSwitch(state, SimulatedK102());
}
BENCHMARK(BM_ProfileSwitchFirstFamily)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProfileSwitchSecondFamily(benchmark::State& state) {
    MeasureSwitch(state, SimulatedK201(0));
}
BENCHMARK(BM_ProfileSwitchSecondFamily)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

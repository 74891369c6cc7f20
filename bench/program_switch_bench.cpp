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

#include "app/stand_in_active_windows.h"
#include "program_switch_rig.h"

namespace {

using Clock = ProgramSwitchRig::Clock;

void MeasureFocusChange(benchmark::State& state, SimulatedKeyboardIdentity identity) {
    auto source = std::make_unique<StandInActiveWindows>();
    StandInActiveWindows& desktop = *source;
    ProgramSwitchRig rig(std::move(identity), std::move(source));
    // The first four extra profiles belong to programs.
    const auto app = [&](const std::string& name) {
        return WindowIdentity{
            .pid = 4000, .exePath = rig.program / ("apps/" + name), .wmClass = name};
    };
    const char* const names[] = {"editor", "viewer", "mail", "chat"};
    for (int i = 0; i < 4; ++i) {
        rig.program.WriteFile(std::string("apps/") + names[i], "#!/bin/sh\n");
        rig.Link(2 + i, LinkOfWindow(app(names[i])));
    }
    bool editor = false;
    for (auto _ : state) {
        editor = !editor;
        rig.keyboard->ClearReports();
        const Clock::time_point start = Clock::now();
        desktop.Activate(app(editor ? "editor" : "viewer"));
        const Clock::time_point arrived = rig.PumpUntilFirstReport();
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

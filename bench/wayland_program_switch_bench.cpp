// A per-program profile switch on a Wayland desktop: headless sway with XWayland moves the
// focus between a native program (foot, linked by its app id) and an X11 one (xmessage, linked
// by its executable), and the main window follows through the desktop's own source. Measured
// is our own time: from the moment the first of the source's threads wakes with the
// compositor's or the X server's news until the keyboard's first report. The protocol's waits
// run in virtual time. The goal is under 10 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "os/wayland_active_window_source.h"
#include "program_switch_rig.h"
#include "wayland/sway_session.h"

namespace {

using Clock = ProgramSwitchRig::Clock;

// Starts a program on the desktop and has sway focus its window (asked until it is there).
bool StartFocused(const SwaySession& session, BackgroundProcess& process,
                  const std::vector<std::string>& argv, const std::string& criteria) {
    return process.Start(session.AsUser(argv), {}, "/dev/null") &&
           WaitUntil(
               [&] { return session.Run("swaymsg -q '[" + criteria + "] focus'").exitCode == 0; },
               std::chrono::seconds(10));
}

void MeasureFocusChange(benchmark::State& state, SimulatedKeyboardIdentity identity) {
    SwaySession session;
    if (!session.IsRunning()) {
        state.SkipWithError(session.Failure().c_str());
        return;
    }
    BackgroundProcess native;
    BackgroundProcess x11;
    if (!StartFocused(session, native, {"foot", "--app-id=brimlow-native", "sleep", "600"},
                      "app_id=\"brimlow-native\"") ||
        !StartFocused(session, x11, {"xmessage", "X11"}, "class=\"Xmessage\"")) {
        state.SkipWithError("foot or xmessage did not start on the desktop");
        return;
    }
    // xmessage does not name its process on its window, as most toolkits do: it is named here.
    session.Run(
        "xprop -id $(xdotool search --class Xmessage | head -1) -f _NET_WM_PID 32c -set "
        "_NET_WM_PID " +
        std::to_string(x11.Pid()));

    auto source =
        std::make_unique<WaylandActiveWindowSource>(session.XDisplay(), session.WaylandSocket());
    const WaylandActiveWindowSource& watched = *source;
    ProgramSwitchRig rig(std::move(identity), std::move(source));
    rig.Link(2, {.exePath = L"/usr/bin/xmessage", .wmClass = L"", .serial = 0});
    rig.Link(3, {.exePath = L"", .wmClass = L"brimlow-native", .serial = 0});

    bool toNative = false;
    double worst = 0;
    double over = 0;
    for (auto _ : state) {
        toNative = !toNative;
        rig.keyboard->ClearReports();
        const std::uint64_t asleep = watched.WakeUps();
        // The first wake-up's moment, noted by a thread of its own (every 20 microseconds),
        // while another asks sway to move the focus.
        Clock::time_point woke;
        std::thread watcher([&] {
            while (watched.WakeUps() == asleep) {
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
            woke = Clock::now();
        });
        std::thread asker([&] {
            session.Run(toNative ? "swaymsg -q '[app_id=\"brimlow-native\"] focus'"
                                 : "swaymsg -q '[class=\"Xmessage\"] focus'");
        });
        const Clock::time_point arrived = rig.PumpUntilFirstReport();
        watcher.join();
        asker.join();
        const double seconds = std::chrono::duration<double>(arrived - woke).count();
        worst = std::max(worst, seconds);
        over += seconds > 0.010 ? 1 : 0;
        state.SetIterationTime(seconds);
        rig.Settle();
    }
    // The slowest switch, and the share of switches over the goal (a busy machine's scheduler
    // shows there).
    state.counters["worst_ms"] = worst * 1000;
    state.counters["over_10ms"] = benchmark::Counter(over, benchmark::Counter::kAvgIterations);
}

void BM_WaylandFocusChangeFirstFamily(benchmark::State& state) {
    MeasureFocusChange(state, SimulatedK102());
}
BENCHMARK(BM_WaylandFocusChangeFirstFamily)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WaylandFocusChangeSecondFamily(benchmark::State& state) {
    MeasureFocusChange(state, SimulatedK201(0));
}
BENCHMARK(BM_WaylandFocusChangeSecondFamily)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

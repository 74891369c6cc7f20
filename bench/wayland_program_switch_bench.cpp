// A per-program profile switch on a Wayland desktop: headless sway with XWayland moves the
// focus between a native program (foot, linked by its app id) and an X11 one (xmessage, linked
// by its executable), and the main window follows through the desktop's own source. Measured
// is our own time: from the moment the first of the source's threads wakes with the
// compositor's or the X server's news (as the source notes it) until the keyboard takes its
// first report (as the keyboard tells it); nothing polls meanwhile. The protocol's waits run in
// virtual time. The goal is under 10 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "os/wayland_active_window_source.h"
#include "program_switch_rig.h"
#include "switch_times.h"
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
    WaylandActiveWindowSource& watched = *source;
    ProgramSwitchRig rig(std::move(identity), std::move(source));
    rig.Link(2, {.exePath = L"/usr/bin/xmessage", .wmClass = L"", .serial = 0});
    rig.Link(3, {.exePath = L"", .wmClass = L"brimlow-native", .serial = 0});

    bool toNative = false;
    SwitchTimes times(0.010);
    for (auto _ : state) {
        toNative = !toNative;
        rig.keyboard->ClearReports();
        // Both sides sleep now: the first wake-up after this is the news of the focus change.
        watched.TakeFirstWake();
        std::thread asker([&] {
            session.Run(toNative ? "swaymsg -q '[app_id=\"brimlow-native\"] focus'"
                                 : "swaymsg -q '[class=\"Xmessage\"] focus'");
        });
        const Clock::time_point arrived = rig.PumpUntilFirstReport();
        asker.join();
        const std::optional<Clock::time_point> woke = watched.TakeFirstWake();
        if (!woke) {
            state.SkipWithError("the source told of the focus without waking");
            break;
        }
        times.Add(state, std::chrono::duration<double>(arrived - *woke).count());
        rig.Settle();
    }
    times.Report(state);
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

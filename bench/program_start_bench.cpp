// The built program as a user starts it, on a private X server (Xvfb) with the simulated
// keyboard, in a home folder of its own:
//
//  - BM_StartToFirstFrame: from the program's start (posix_spawn) until the main window's first
//    frame is on the screen (a pixel of the window that the background leaves black has the
//    window's colour). The first start of a home folder makes its database; the others find it.
//  - BM_MemoryAfterEveryPage: the resident memory (VmRSS, and its peak VmHWM) after the home,
//    key, macro, light and settings pages were each shown once by a click on their tab.
//  - BM_IdleWakeups/<shown>/<keyboard>: how often the program's threads wake (context switches
//    of all its threads) per second while nobody does anything, the window shown or closed to
//    the tray (minimised here, where no tray shows it), without a keyboard or with the simulated
//    one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/running_program.h"
#include "support/run_command.h"
#include "support/temp_folder.h"
#include "x11/xvfb_server.h"

// After the program's headers: Xlib's macros would rename their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A point of the window's left bar, which the black window background leaves black until the
// first frame is presented. The window is centred on the 1280 x 720 screen.
constexpr int kProbeX = 20;
constexpr int kProbeY = 400;
constexpr auto kLimit = 20s;

// The tabs of the left bar, as the walk's screenshots show them: home, keys, macros, lighting,
// settings.
constexpr int kTabX = 41;
constexpr int kTabY[] = {100, 181, 262, 343, 639};
// The window's close button.
constexpr int kCloseX = 1245;
constexpr int kCloseY = 35;

class Display11 {
public:
    explicit Display11(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}
    ~Display11() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    Display11(const Display11&) = delete;
    Display11& operator=(const Display11&) = delete;

    bool IsOpen() const { return display_ != nullptr; }
    unsigned long Pixel(int x, int y) const {
        XImage* image =
            XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return 0;
        }
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

private:
    Display* display_;
};

// The X server, the home folder and the display connection shared by the benchmarks.
struct Screen {
    Screen() {
        if (!server.Running()) {
            return;
        }
        home.Environment().Set("DISPLAY", server.Display());
        home.Environment().Unset("DBUS_SESSION_BUS_ADDRESS");
        home.Environment().Set("LC_ALL", "C");
        home.Environment().Set("LANG", "en_US.UTF-8");
        probe = std::make_unique<Display11>(server.Display());
    }
    bool Ready() const { return probe != nullptr && probe->IsOpen(); }
    // Waits until the window's first frame shows; false after the time limit.
    bool WaitForFirstFrame() const {
        const auto deadline = Clock::now() + kLimit;
        while (probe->Pixel(kProbeX, kProbeY) == 0) {
            if (Clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(200us);
        }
        return true;
    }
    // Waits until the screen is black again: the program and its window have ended.
    void Clear() const {
        const auto deadline = Clock::now() + kLimit;
        while (probe->Pixel(kProbeX, kProbeY) != 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
    }

    x11test::XvfbServer server;
    IsolatedHome home;
    std::unique_ptr<Display11> probe;
};

Screen& SharedScreen() {
    static Screen screen;
    return screen;
}

void Stop(RunningProgram& program) {
    program.Signal(SIGTERM);
    program.Wait(kLimit);
}

void Xdotool(const std::string& arguments) {
    RunCommand("xdotool " + arguments + " >/dev/null 2>&1");
}

// A line of /proc/<pid>/status in kB ("VmRSS:"), or -1.
long StatusKb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field)) {
            std::istringstream value(line.substr(field.size()));
            long kb = -1;
            value >> kb;
            return kb;
        }
    }
    return -1;
}

// Context switches of every thread of the process so far: each is a wake-up of a thread.
long Wakeups(pid_t pid) {
    long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with("voluntary_ctxt_switches:") ||
                line.starts_with("nonvoluntary_ctxt_switches:")) {
                total += std::stol(line.substr(line.find(':') + 1));
            }
        }
    }
    return total;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    Screen& screen = SharedScreen();
    if (!screen.Ready()) {
        state.SkipWithError("Xvfb is not available");
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        RunningProgram program({BRIMLOW_EXECUTABLE, "--simulate"});
        const bool shown = screen.WaitForFirstFrame();
        const auto shownAt = Clock::now();
        Stop(program);
        screen.Clear();
        if (!shown) {
            state.SkipWithError("no frame came");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(shownAt - start).count());
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MemoryAfterEveryPage(benchmark::State& state) {
    Screen& screen = SharedScreen();
    if (!screen.Ready()) {
        state.SkipWithError("Xvfb is not available");
        return;
    }
    long rss = 0;
    long peak = 0;
    for (auto _ : state) {
        RunningProgram program({BRIMLOW_EXECUTABLE, "--simulate"});
        if (!screen.WaitForFirstFrame()) {
            state.SkipWithError("no frame came");
            return;
        }
        for (const int y : kTabY) {
            // The pointer over the tab first, as a hand brings it there, then the click.
            Xdotool("mousemove --sync " + std::to_string(kTabX) + " " + std::to_string(y) +
                    " sleep 0.2 click 1 sleep 0.5");
        }
        rss = StatusKb(program.Pid(), "VmRSS:");
        peak = StatusKb(program.Pid(), "VmHWM:");
        Stop(program);
        screen.Clear();
    }
    state.counters["rss_MB"] = static_cast<double>(rss) / 1024.0;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_MemoryAfterEveryPage)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleWakeups(benchmark::State& state) {
    Screen& screen = SharedScreen();
    if (!screen.Ready()) {
        state.SkipWithError("Xvfb is not available");
        return;
    }
    const bool hidden = state.range(0) == 0;
    const bool simulated = state.range(1) == 1;
    // Closing hides without asking.
    screen.home.Folder().WriteFile("config/Brimlow/settings.ini", "LCID=1033\nexit_mode=1\n");
    double perSecond = 0;
    for (auto _ : state) {
        std::vector<std::string> argv = {BRIMLOW_EXECUTABLE};
        if (simulated) {
            argv.push_back("--simulate");
        }
        RunningProgram program(argv);
        if (!screen.WaitForFirstFrame()) {
            state.SkipWithError("no frame came");
            return;
        }
        if (hidden) {
            // Without a tray the window is minimised; without a window manager the server
            // goes on showing it, but the program holds it minimised all the same.
            Xdotool("mousemove --sync " + std::to_string(kCloseX) + " " + std::to_string(kCloseY) +
                    " sleep 0.2 click 1");
        }
        // Start-up's own work (the update check, the first connect and its writes) settles.
        std::this_thread::sleep_for(2s);
        const long before = Wakeups(program.Pid());
        const auto from = Clock::now();
        std::this_thread::sleep_for(10s);
        const long after = Wakeups(program.Pid());
        perSecond = static_cast<double>(after - before) /
                    std::chrono::duration<double>(Clock::now() - from).count();
        Stop(program);
        screen.Clear();
    }
    state.counters["wakeups_per_s"] = perSecond;
}
BENCHMARK(BM_IdleWakeups)
    ->ArgNames({"shown", "keyboard"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

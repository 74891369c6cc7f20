// The lighting engines' costs: one visualizer frame (sound analysis, two patterns and the
// composition), and one screen light sample of a 1920 x 1080 screen on a private Xvfb server,
// with the processor time it takes in the program and in the X server, as a share of one
// core at 30 samples a second. The last benchmark runs the screen light's own thread for two
// seconds and measures what it really costs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lighting/screen_light.h"
#include "lighting/visualizer.h"
#include "os/x11_screen_capture.h"
#include "x11/xvfb_server.h"

namespace {

// A 10 ms stereo packet of a chord at 48 kHz.
std::vector<float> MusicPacket() {
    std::vector<float> samples(2 * 480);
    for (int f = 0; f < 480; ++f) {
        const double t = f / 48000.0;
        const float v = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 440 * t) +
                                           0.1 * std::sin(2 * std::numbers::pi * 1320 * t));
        samples[2 * f] = samples[2 * f + 1] = v;
    }
    return samples;
}

// Foreground and background patterns: moving ones are drawn anew every frame.
void BM_VisualizerFrame(benchmark::State& state) {
    auto visualizer = std::make_unique<Visualizer>();
    VisualizerSettings settings;
    settings.foreground = static_cast<int>(state.range(0));
    settings.background = static_cast<int>(state.range(1));
    visualizer->SetSettings(settings);
    const std::vector<float> packet = MusicPacket();
    for (auto _ : state) {
        // 15 ms of sound arrive between two frames.
        visualizer->SoundInput().OnPacket(packet, 480, 2);
        visualizer->SoundInput().OnPacket(packet, 240, 2);
        visualizer->RunFrame();
        benchmark::DoNotOptimize(visualizer->FrontImage().pixels.data());
    }
}
BENCHMARK(BM_VisualizerFrame)
    ->ArgNames({"fore", "back"})
    ->Args({17, 15})  // wheel over rainbow: the dearest
    ->Args({9, 0})    // gradient over black: nothing moves
    ->Unit(benchmark::kMicrosecond);

// Processor time of this process and of another one, in microseconds.
double OwnCpuMicros() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e6 + usage.ru_utime.tv_usec + usage.ru_stime.tv_sec * 1e6 +
           usage.ru_stime.tv_usec;
}

double ProcessCpuMicros(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // Fields 14 and 15 (user and system time in clock ticks) follow the command in brackets.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) {
            ticks += std::stod(field);
        }
    }
    return ticks * 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct ScreenRig {
    ScreenRig() : server("1920x1080x24") {}
    x11test::XvfbServer server;
};

void BM_ScreenSample(benchmark::State& state) {
    ScreenRig rig;
    if (!rig.server.Running()) {
        state.SkipWithError("Xvfb is not available");
        return;
    }
    X11CaptureOptions options;
    options.shrinkOnServer = state.range(0) != 0;
    ScreenLight light(std::make_unique<X11ScreenCapture>(rig.server.Display(), options));
    light.SetGrid(21, 6);
    if (!light.SampleOnce()) {
        state.SkipWithError("the screen cannot be captured");
        return;
    }
    const double ownBefore = OwnCpuMicros();
    const double serverBefore = ProcessCpuMicros(rig.server.Pid());
    for (auto _ : state) {
        light.SampleOnce();
    }
    const double samples = static_cast<double>(state.iterations());
    const double own = (OwnCpuMicros() - ownBefore) / samples;
    const double server = (ProcessCpuMicros(rig.server.Pid()) - serverBefore) / samples;
    state.counters["program_cpu_us"] = own;
    state.counters["server_cpu_us"] = server;
    // Share of one core at 30 samples a second, in percent.
    state.counters["program_pct_at_30Hz"] = own * 30 / 1e6 * 100;
    state.counters["server_pct_at_30Hz"] = server * 30 / 1e6 * 100;
}
BENCHMARK(BM_ScreenSample)
    ->ArgName("shrunk_on_server")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// The screen light's thread as the program runs it, for two seconds.
void BM_ScreenLightRunning(benchmark::State& state) {
    ScreenRig rig;
    if (!rig.server.Running()) {
        state.SkipWithError("Xvfb is not available");
        return;
    }
    for (auto _ : state) {
        // What the server does on its own, to tell it apart from what sampling costs it.
        const double idleBefore = ProcessCpuMicros(rig.server.Pid());
        std::this_thread::sleep_for(std::chrono::seconds(1));
        state.counters["server_idle_pct"] =
            (ProcessCpuMicros(rig.server.Pid()) - idleBefore) / 1e6 * 100;
        ScreenLight light(std::make_unique<X11ScreenCapture>(rig.server.Display()));
        light.SetGrid(21, 6);
        const double ownBefore = OwnCpuMicros();
        const double serverBefore = ProcessCpuMicros(rig.server.Pid());
        const auto start = std::chrono::steady_clock::now();
        light.SetEnabled(true);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        light.SetEnabled(false);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["samples_per_s"] = static_cast<double>(light.SampleCount()) / seconds;
        state.counters["program_pct"] = (OwnCpuMicros() - ownBefore) / (seconds * 1e6) * 100;
        state.counters["server_pct"] =
            (ProcessCpuMicros(rig.server.Pid()) - serverBefore) / (seconds * 1e6) * 100;
    }
}
BENCHMARK(BM_ScreenLightRunning)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

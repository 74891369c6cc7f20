// Start to first frame of the composed main window on the headless display, at the display
// scales 1 and 2 (argument: the scale in percent): making the window with its four pages,
// loading the skin images (the double-density variants at 2), laying the pages out and the
// first paint pass, until the display holds the window's first frame. The keyboard search and
// the update check that follow on the worker are not part of it. The goal is under 150 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/keyboard_dlg.h"
#include "bench_program_folder.h"
#include "device/hid/virtual_sleeper.h"
#include "device/sim/simulated_hid_backend.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/win/headless/headless_backend.h"
#include "pages/custom_key_page.h"
#include "pages/light_page.h"
#include "pages/macro_page.h"
#include "pages/settings_page.h"
#include "support/temp_folder.h"

namespace {

// The display at `scale`, keeping no frames.
LumoUI::HeadlessOptions ScaledDisplay(double scale) {
    LumoUI::HeadlessOptions options;
    options.framesKept = 0;
    options.scale = scale;
    options.screenWidth = static_cast<int>(options.screenWidth * scale);
    options.screenHeight = static_cast<int>(options.screenHeight * scale);
    return options;
}

struct StartRig : BenchProgram {
    explicit StartRig(double scale) : BenchProgram(ScaledDisplay(scale)) {}

    // Makes the window and pumps until its first frame is shown; the window is closed after.
    bool StartOnce() {
        MainWindowEnvironment environment = BenchEnvironment(devices, database, program, home);
        auto window = std::make_unique<KeyboardDlg>(std::move(environment));
        window->AddPage(std::make_unique<CustomKeyPage>());
        window->AddPage(std::make_unique<LightPage>());
        window->AddPage(std::make_unique<SettingsPage>());
        window->AddPage(std::make_unique<MacroPage>());
        const HWND hwnd = window->CreateMainWindow();
        bool shown = false;
        for (int i = 0; i < 100 && hwnd != nullptr && !shown; ++i) {
            LumoUI::HeadlessBackend::Pump();
            shown = display->FrameCount(hwnd) > 0;
        }
        window.reset();
        LumoUI::HeadlessBackend::Pump();
        return shown;
    }
};

void BM_StartToFirstFrame(benchmark::State& state) {
    StartRig rig(state.range(0) / 100.0);
    for (auto _ : state) {
        if (!rig.StartOnce()) {
            state.SkipWithError("the window showed no frame");
            break;
        }
    }
}
BENCHMARK(BM_StartToFirstFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

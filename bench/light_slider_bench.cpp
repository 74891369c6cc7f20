// A drag of the light page's brightness slider against a simulated first-family keyboard, on
// the headless display in virtual time. Every drag step is stored; while a light write waits
// unstarted no second one is queued, so the keyboard gets at most one write per worker step
// and the last position arrives.
//
//  - BM_DragWhileAWriteRuns: the worker is held inside a light write (its pause after the
//    write) for the whole drag of 100 steps: the drag costs one more write, not 100.
//  - BM_FreeDrag/N: N drag steps per worker step (16 ms), the worker free to run.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/main_window_fixture.h"
#include "bench_program_folder.h"
#include "lumoui/controls/d_list_box.h"
#include "lumoui/controls/m_slider.h"
#include "pages/light_page.h"

namespace {

using mainwindow::GateSleeper;

constexpr int kDragSteps = 100;
constexpr int kLightParamsCommand = 0x89;
constexpr std::chrono::milliseconds kPauseAfterWrite{100};

// The main window with its light page showing a mode with brightness, talking to a K102.
struct LightWindow {
    LightWindow() {
        const std::string out = BRIMLOW_OUT_DIR;
        LumoUI::SetApplicationFolder(Utf8ToWide(out + "/"));
        StageBenchProgram(program, home);
        keyboard = backend->AddKeyboard(SimulatedK102());

        MainWindowEnvironment environment = BenchEnvironment(devices, database, program, home);
        environment.deviceWatch = std::make_unique<mainwindow::TestDeviceWatch>(backend);
        window = std::make_unique<KeyboardDlg>(std::move(environment));
        auto light = std::make_unique<LightPage>();
        page = light.get();
        window->AddPage(std::move(light));
        window->CreateMainWindow();
        Settle();
        window->SelectTab(3);
        auto* list = dynamic_cast<LumoUI::DListBox*>(window->GetControl(LightPage::kModeListId));
        list->SetCurSel(list->FindItemData(7));
        page->ShowMode();
        Settle();
        slider = dynamic_cast<LumoUI::MSlider*>(window->GetControl(LightPage::kBrightnessSliderId));
    }
    ~LightWindow() {
        gate->Open();
        window.reset();
        LumoUI::HeadlessBackend::Pump();
        LumoUI::SetApplicationFolder(L"");
    }
    void Settle() {
        for (int i = 0; i < 500; ++i) {
            display->AdvanceTime(KeyboardDlg::kIntervalMs);
            if (window->IsQueueEmpty() && window->IsAsleep()) {
                LumoUI::HeadlessBackend::Pump();
                return;
            }
        }
    }
    int LightWrites() const {
        int writes = 0;
        for (const RecordedReport& report : keyboard->Reports()) {
            writes += report.bytes.size() > 1 && report.bytes[1] == kLightParamsCommand ? 1 : 0;
        }
        return writes;
    }
    // One drag step, as the slider reports it while the thumb moves.
    void DragTo(int position) {
        slider->SetProgress(position);
        window->OnMessage(LightPage::kBrightnessSliderId, MN_POSCHANGED,
                          static_cast<UINT>(position), 0);
    }
    // Back and forth over the slider's four positions.
    int Next() {
        if (position + direction < 1 || position + direction > 4) {
            direction = -direction;
        }
        position += direction;
        return position;
    }
    bool LastArrived() const {
        const SimulatedKeyboardState state = keyboard->State();
        return state.lightParams.has_value() && state.lightParams->brightness == position;
    }

    LumoUI::HeadlessBackend* display = LumoUI::UseHeadlessBackend();
    IsolatedHome home;
    TempFolder program;
    std::shared_ptr<VirtualSleeper> sleeper = std::make_shared<VirtualSleeper>();
    std::shared_ptr<GateSleeper> gate = std::make_shared<GateSleeper>(sleeper);
    std::shared_ptr<SimulatedHidBackend> backend = std::make_shared<SimulatedHidBackend>(sleeper);
    HidDeviceManager devices{backend, gate};
    DeviceDatabase database;
    std::shared_ptr<SimulatedKeyboard> keyboard;
    std::unique_ptr<KeyboardDlg> window;
    LightPage* page = nullptr;
    LumoUI::MSlider* slider = nullptr;
    int position = 1;
    int direction = 1;
};

void BM_DragWhileAWriteRuns(benchmark::State& state) {
    LightWindow light;
    double writes = 0;
    double drags = 0;
    bool lastArrived = true;
    for (auto _ : state) {
        light.keyboard->ClearReports();
        light.gate->Close(kPauseAfterWrite);
        light.DragTo(light.Next());
        if (!light.gate->WaitUntilHeld()) {
            state.SkipWithError("the worker did not start the write");
            break;
        }
        for (int step = 1; step < kDragSteps; ++step) {
            light.DragTo(light.Next());
        }
        light.gate->Open();
        light.Settle();
        lastArrived = lastArrived && light.LastArrived();
        writes += light.LightWrites();
        ++drags;
    }
    state.counters["writes_per_drag"] = writes / std::max(drags, 1.0);
    state.counters["last_value_arrived"] = lastArrived ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * kDragSteps);
}
BENCHMARK(BM_DragWhileAWriteRuns)->Unit(benchmark::kMillisecond);

void BM_FreeDrag(benchmark::State& state) {
    const int stepsPerWorkerStep = static_cast<int>(state.range(0));
    LightWindow light;
    double writes = 0;
    double workerSteps = 0;
    double drags = 0;
    bool lastArrived = true;
    for (auto _ : state) {
        light.keyboard->ClearReports();
        const uint64_t stepsBefore = light.window->Steps();
        for (int step = 0; step < kDragSteps; ++step) {
            light.DragTo(light.Next());
            if ((step + 1) % stepsPerWorkerStep == 0) {
                light.display->AdvanceTime(KeyboardDlg::kIntervalMs);
            }
        }
        light.Settle();
        lastArrived = lastArrived && light.LastArrived();
        writes += light.LightWrites();
        workerSteps += static_cast<double>(light.window->Steps() - stepsBefore);
        ++drags;
    }
    state.counters["writes_per_drag"] = writes / drags;
    state.counters["worker_steps_per_drag"] = workerSteps / drags;
    state.counters["last_value_arrived"] = lastArrived ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * kDragSteps);
}
BENCHMARK(BM_FreeDrag)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

// Which engines run for what the program shows, and that they start and stop with it.
#include "lighting/lighting_engines.h"

#include <gtest/gtest.h>

#include <memory>

#include "lighting_doubles.h"

namespace {

// kMusic carries the music feature bit plus 0x001, and kScreen is the screen bit alone. When both
// bits are set, the music plan is chosen.
constexpr int kMusic = kMusicLightFeature | 0x001;
constexpr int kScreen = kScreenLightFeature;

// The light page of a visible window with a cable keyboard of the first family.
LightingView Shown(int configFunc, int deviceType = 102) {
    // Every condition for streaming holds here. Each case below turns off one of them through
    // With.
    LightingView view;
    view.lightPageShown = true;
    view.configFunc = configFunc;
    view.windowVisible = true;
    view.devicePresent = true;
    view.deviceType = deviceType;
    view.gridColumns = 21;
    view.gridRows = 6;
    return view;
}

// The view is taken by value, so each case changes its own copy of Shown. The lambdas capture
// nothing, so they convert to this function pointer.
LightingView With(LightingView view, void (*change)(LightingView&)) {
    change(view);
    return view;
}

// Plans read capture, visualizer, music level, screen light. The first family visualizes music
// only while the window is visible. The second family keeps the capture and music level running
// when hidden, but not on another page or without a keyboard. Screen light runs only for a visible
// first family.
TEST(LightingPlanTest, EnginesRunOnlyWhileTheirResultIsUsed) {
    struct Case {
        const char* what;
        LightingView view;
        LightingPlan plan;  // capture, visualizer, music level, screen light
    };
    const Case cases[] = {
        {"music, first family", Shown(kMusic), {true, true, false, false}},
        {"music, second family", Shown(kMusic, 201), {true, false, true, false}},
        {"music, first family, hidden",
         With(Shown(kMusic), [](LightingView& v) { v.windowVisible = false; }),
         {false, false, false, false}},
        {"music, second family, hidden",
         With(Shown(kMusic, 201), [](LightingView& v) { v.windowVisible = false; }),
         {true, false, true, false}},
        {"music, another page",
         With(Shown(kMusic, 201), [](LightingView& v) { v.lightPageShown = false; }),
         {false, false, false, false}},
        {"music, no keyboard",
         With(Shown(kMusic), [](LightingView& v) { v.devicePresent = false; }),
         {false, false, false, false}},
        {"screen, first family", Shown(kScreen), {false, false, false, true}},
        {"screen, hidden",
         With(Shown(kScreen), [](LightingView& v) { v.windowVisible = false; }),
         {false, false, false, false}},
        {"screen, second family", Shown(kScreen, 201), {false, false, false, false}},
        {"both bits stream the music", Shown(kMusic | kScreen), {true, true, false, false}},
        {"another mode", Shown(0x133), {false, false, false, false}},
        {"nothing shown", LightingView{}, {false, false, false, false}},
    };
    // The case name is printed on failure, since the plans alone do not say which row failed.
    for (const Case& c : cases) {
        EXPECT_EQ(PlanFor(c.view), c.plan) << c.what;
    }
}

class Levels : public MusicLevelTarget {
public:
    void OnMusicLevel(int, int) override {}
};

// The engines take ownership of both captures. The raw pointers are kept only to watch opens and
// closes afterwards.
TEST(LightingEnginesTest, ApplyStartsAndStopsTheEngines) {
    Levels levels;
    auto capture = std::make_unique<FakeAudioCapture>();
    auto screen = std::make_unique<FakeScreenCapture>(64, 36, 0xFF0000);
    FakeAudioCapture* sound = capture.get();
    FakeScreenCapture* display = screen.get();
    LightingEngines engines(std::move(capture), std::move(screen), levels);
    EXPECT_FALSE(engines.IsCapturing());

    engines.Apply(Shown(kMusic));
    EXPECT_TRUE(engines.IsCapturing());
    EXPECT_TRUE(engines.GetVisualizer().IsEnabled());
    EXPECT_FALSE(engines.GetMusicLevel().IsActive());
    // Waiting for two frames shows the visualizer thread is really running, not just flagged as
    // enabled.
    EXPECT_TRUE(engines.GetVisualizer().WaitForFrames(2, std::chrono::seconds(5)));
    // Packets reach the visualizer through the capture's consumer.
    ASSERT_NE(sound->Consumer(), nullptr);
    // The packet reaches the visualizer through the consumer that Open registered, the same path
    // the audio thread uses.
    sound->Consumer()->OnPacket(std::vector<float>(64, 0.5f), 32, 2);

    // The same view again changes nothing; the capture stays open.
    engines.Apply(Shown(kMusic));
    // A single open shows that Apply compares the new plan with the running one and leaves
    // unchanged engines alone.
    EXPECT_EQ(sound->opens, 1);

    // Going from music to screen closes the capture and stops the visualizer as well as starting
    // the screen light.
    engines.Apply(Shown(kScreen));
    EXPECT_FALSE(engines.IsCapturing());
    EXPECT_FALSE(engines.GetVisualizer().IsEnabled());
    EXPECT_TRUE(engines.GetScreenLight().IsEnabled());
    EXPECT_TRUE(engines.GetScreenLight().WaitForSamples(1, std::chrono::seconds(5)));
    EXPECT_TRUE(display->IsOpen());

    // Hiding the window ends the sampling and lets go of the screen.
    engines.Apply(With(Shown(kScreen), [](LightingView& v) { v.windowVisible = false; }));
    EXPECT_FALSE(engines.GetScreenLight().IsEnabled());
    EXPECT_FALSE(display->IsOpen());

    // The second family reopens the capture (second open) and runs the music level instead of the
    // visualizer.
    engines.Apply(Shown(kMusic, 201));
    EXPECT_TRUE(engines.IsCapturing());
    EXPECT_TRUE(engines.GetMusicLevel().IsActive());
    EXPECT_EQ(sound->opens, 2);
    // An empty view stops everything. Two closes: one on the switch to screen and this one.
    engines.Apply({});
    EXPECT_FALSE(engines.IsCapturing());
    EXPECT_FALSE(engines.GetMusicLevel().IsActive());
    EXPECT_EQ(sound->closes, 2);
}

// Four samples need at least three periods, because only the first sample is taken at once.
TEST(ScreenLightTest, SamplesAtMostThirtyTimesASecond) {
    auto screen = std::make_unique<FakeScreenCapture>(64, 36, 0x00FF00);
    ScreenLight light(std::move(screen));
    light.SetGrid(4, 2);
    const auto start = std::chrono::steady_clock::now();
    light.SetEnabled(true);
    ASSERT_TRUE(light.WaitForSamples(4, std::chrono::seconds(5)));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    light.SetEnabled(false);
    // The first sample comes at once, each later one a period after the one before.
    EXPECT_GE(elapsed, 3 * ScreenLight::kSamplePeriod);
    // Cell (3, 1) is the last cell of the 4 x 2 grid and shows the green screen. Column 4 is
    // outside the grid and stays 0.
    EXPECT_EQ(light.Cells().At(3, 1), RGB(0, 255, 0));
    EXPECT_EQ(light.Cells().At(4, 0), 0u);
}

}  // namespace

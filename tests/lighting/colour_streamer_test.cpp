// The worker's streaming pass against the simulated keyboard: colours on the picture, frames
// only when some key is lit and only over the cable, and a frame that stops at its first
// failed report.
#include "lighting/colour_streamer.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/core_test_support.h"
#include "device/command_rig.h"
#include "lighting/keyboard_ctrl_streaming.h"
#include "lighting/lighting_engines.h"
#include "lighting_doubles.h"

namespace {

constexpr int kFirstFamilyType = 102;

// Two rows of three cells: keys 4, 5, 6 over 7, an empty cell and 9.
StreamGrid TwoRowGrid() {
    StreamGrid grid;
    grid.rows = 2;
    grid.columns = 3;
    grid.cells[0] = {4, 5, 6};
    grid.cells[1][0] = 7;
    grid.cells[1][2] = 9;
    return grid;
}

const KeyPositionMap kPositions{{4, 10}, {5, 11}, {6, 12}, {7, 13}, {9, 109}, {0x2C, 40}};

// Cell (c, r) shows red c, green r, blue 7.
COLORREF CellPattern(int column, int row) {
    return RGB(column + 1, row + 1, 7);
}

class ColourStreamerTest : public testing::Test {
protected:
    // The picture also has the space bar, which is not in the grid and keeps its colour.
    FakePicture picture_{{4, 5, 6, 7, 9, 0x2C}};
    StreamGrid grid_ = TwoRowGrid();
};

TEST_F(ColourStreamerTest, LitKeysGoToThePictureAndTheKeyboard) {
    CommandRig rig(kFirstFamilyType);
    FirstFamilyCommands commands(rig.database, rig.manager);
    picture_.colours[0x2C] = RGB(1, 1, 1);
    const StreamStep step =
        StreamGridColours(grid_, CellPattern, 0, picture_, commands, kPositions);
    EXPECT_EQ(step.keysColoured, 5);
    EXPECT_TRUE(step.lit);
    EXPECT_TRUE(step.frameSent);
    EXPECT_TRUE(step.frameWritten);
    EXPECT_EQ(picture_.colours[6], RGB(3, 1, 7));
    EXPECT_EQ(picture_.colours[9], RGB(3, 2, 7));
    EXPECT_EQ(picture_.repaints, 1);

    const SimulatedKeyboardState state = rig.keyboard->State();
    EXPECT_TRUE(state.streamingStarted);
    EXPECT_EQ(state.framesCompleted, 1);
    EXPECT_EQ(state.FrameColour(10), RGB(1, 1, 7));
    EXPECT_EQ(state.FrameColour(13), RGB(1, 2, 7));
    EXPECT_EQ(state.FrameColour(109), RGB(3, 2, 7));
    EXPECT_EQ(state.FrameColour(40), RGB(1, 1, 1));  // the picture's own colour
    EXPECT_EQ(state.unknownReports, 0);
}

// The light page's picture control under the pass: the keys show the cells' colours, the pass
// asks once for the keys that changed to be drawn again, and the frame carries what the
// picture shows.
TEST_F(ColourStreamerTest, TheKeyboardPictureControlShowsTheStreamedColours) {
    coretest::RecordingOwner page;
    LumoUI::KeyboardCtrl control(&page, 72, CRect(0, 0, 400, 100), 1);
    const int codes[] = {4, 5, 6, 7, 9, 0x2C};
    for (int i = 0; i < 6; ++i) {
        control.AddKeyItem(L"", L"", codes[i], CRect(40 * i, 10, 40 * i + 36, 46), L"");
    }
    control.SetKeyboardCtrlMode(LumoUI::KBM_MUSIC);
    page.updates.clear();
    KeyboardCtrlStreaming picture(control);
    CommandRig rig(kFirstFamilyType);
    FirstFamilyCommands commands(rig.database, rig.manager);
    EXPECT_TRUE(StreamGridColours(grid_, CellPattern, 0, picture, commands, kPositions).frameSent);
    EXPECT_EQ(control.GetKeyColor(9), RGB(3, 2, 7));
    EXPECT_EQ(control.GetKeyColor(0x2C), LumoUI::KeyboardCtrl::kNewKeyColor);
    ASSERT_EQ(page.updates.size(), 1u);
    EXPECT_EQ(page.updates[0].code, 0) << "the picture's image is kept, the keys drawn again";
    CRect changed;
    for (int i = 0; i < 5; ++i) {
        CRect key = control.GetKeyRect(i);
        key.InflateRect(LumoUI::KeyboardCtrl::kOutlineMargin, LumoUI::KeyboardCtrl::kOutlineMargin);
        changed.UnionRect(changed, key);
    }
    EXPECT_EQ(page.updates[0].rect, changed) << "the space bar kept its colour";
    EXPECT_EQ(rig.keyboard->State().FrameColour(40), LumoUI::KeyboardCtrl::kNewKeyColor);
    EXPECT_EQ(rig.keyboard->State().FrameColour(109), RGB(3, 2, 7));
}

TEST_F(ColourStreamerTest, SendsOnlyWhenSomeKeyIsLit) {
    CommandRig rig(kFirstFamilyType);
    FirstFamilyCommands commands(rig.database, rig.manager);
    // 1 is below the lit threshold of 2.
    for (const COLORREF dark : {0u, 1u}) {
        const StreamStep step = StreamGridColours(
            grid_, [dark](int, int) { return dark; }, 0, picture_, commands, kPositions);
        EXPECT_EQ(step.keysColoured, 5);
        EXPECT_FALSE(step.lit);
        EXPECT_FALSE(step.frameSent);
        EXPECT_EQ(picture_.colours[4], dark);
    }
    EXPECT_TRUE(rig.Writes().empty());

    // One key of value 2 (red 2) is enough.
    const StreamStep step = StreamGridColours(
        grid_, [](int column, int row) { return column == 2 && row == 1 ? 2u : 0u; }, 0, picture_,
        commands, kPositions);
    EXPECT_TRUE(step.frameSent);
    EXPECT_EQ(rig.keyboard->State().FrameColour(109), RGB(2, 0, 0));
}

TEST_F(ColourStreamerTest, WirelessKeyboardsSeeThePictureFollowButGetNothing) {
    CommandRig rig(kFirstFamilyType, 1);
    FirstFamilyCommands commands(rig.database, rig.manager);
    const StreamStep step =
        StreamGridColours(grid_, CellPattern, 1, picture_, commands, kPositions);
    EXPECT_TRUE(step.lit);
    EXPECT_FALSE(step.frameSent);
    EXPECT_EQ(picture_.colours[5], RGB(2, 1, 7));
    EXPECT_TRUE(rig.Writes().empty());
}

TEST_F(ColourStreamerTest, AFrameStopsAtItsFirstFailedReport) {
    CommandRig rig(kFirstFamilyType);
    FirstFamilyCommands commands(rig.database, rig.manager);
    ASSERT_TRUE(
        StreamGridColours(grid_, CellPattern, 0, picture_, commands, kPositions).frameWritten);
    const int reportsBefore = rig.keyboard->State().frameReports;
    // The third report of the next frame fails, with its retry.
    int waits = 0;
    rig.sleeper->hook = [&] {
        if (++waits == 3) {
            rig.keyboard->FailNextWrites(2);
        }
    };
    const StreamStep failed =
        StreamGridColours(grid_, CellPattern, 0, picture_, commands, kPositions);
    EXPECT_TRUE(failed.frameSent);
    EXPECT_FALSE(failed.frameWritten);
    SimulatedKeyboardState state = rig.keyboard->State();
    EXPECT_EQ(state.frameReports, reportsBefore + 2);
    EXPECT_EQ(state.framesCompleted, 1);

    // The next pass sends a whole frame again.
    rig.sleeper->hook = nullptr;
    EXPECT_TRUE(
        StreamGridColours(grid_, CellPattern, 0, picture_, commands, kPositions).frameWritten);
    EXPECT_EQ(rig.keyboard->State().framesCompleted, 2);
}

TEST_F(ColourStreamerTest, UnusableGridsColourNothing) {
    CommandRig rig(kFirstFamilyType);
    FirstFamilyCommands commands(rig.database, rig.manager);
    for (const auto& [rows, columns] : {std::pair{9, 3}, {2, 33}, {0, 0}}) {
        StreamGrid grid = grid_;
        grid.rows = rows;
        grid.columns = columns;
        const StreamStep step =
            StreamGridColours(grid, CellPattern, 0, picture_, commands, kPositions);
        EXPECT_EQ(step.keysColoured, 0);
        EXPECT_FALSE(step.frameSent);
    }
    EXPECT_TRUE(rig.Writes().empty());
}

class NoLevels : public MusicLevelTarget {
public:
    void OnMusicLevel(int, int) override {}
};

TEST_F(ColourStreamerTest, EnginesStreamTheSourceOfTheMode) {
    CommandRig rig(kFirstFamilyType);
    FirstFamilyCommands commands(rig.database, rig.manager);
    NoLevels levels;
    auto screen = std::make_unique<FakeScreenCapture>(300, 200, 0x0000FF);
    FakeScreenCapture* screenView = screen.get();
    LightingEngines engines(std::make_unique<FakeAudioCapture>(), std::move(screen), levels);

    // Music: a green background with no sound; every key samples green.
    VisualizerSettings settings;
    settings.background = 5;
    engines.GetVisualizer().SetSettings(settings);
    engines.GetVisualizer().RunFrame();
    StreamStep step = engines.Stream(kMusicLightFeature, 0, grid_, kPositions, picture_, commands);
    EXPECT_EQ(step.keysColoured, 5);
    EXPECT_EQ(picture_.colours[7], RGB(0, 253, 0));
    EXPECT_EQ(rig.keyboard->State().FrameColour(13), RGB(0, 253, 0));

    // Screen: the cells of the last sample, a blue screen.
    engines.GetScreenLight().SetGrid(3, 2);
    ASSERT_TRUE(engines.GetScreenLight().SampleOnce());
    step = engines.Stream(kScreenLightFeature | 0x001, 0, grid_, kPositions, picture_, commands);
    EXPECT_EQ(step.keysColoured, 5);
    EXPECT_EQ(picture_.colours[9], RGB(0, 0, 255));
    EXPECT_EQ(rig.keyboard->State().FrameColour(109), RGB(0, 0, 255));
    EXPECT_EQ(screenView->Opens(), 1);

    // Other modes stream nothing.
    step = engines.Stream(0x100, 0, grid_, kPositions, picture_, commands);
    EXPECT_EQ(step.keysColoured, 0);
    EXPECT_EQ(rig.keyboard->State().framesCompleted, 2);
}

}  // namespace

/*
 * Derives from the view a plan of which light engines run, then switches the sound capture,
 * visualizer, music level and screen light to match. The sound fan-out hands each capture callback
 * first to the visualizer's sound input and then to the music level reporter. Stream picks the
 * colour source by the mode's feature bits and passes it to StreamGridColours.
 */
#include "lighting/lighting_engines.h"

#include <utility>

#include "os/portal_screen_capture.h"
#include "os/pulse_audio_capture.h"
#include "os/session_type.h"
#include "os/x11_screen_capture.h"

LightingPlan PlanFor(const LightingView& view) {
    const bool music = view.lightPageShown && (view.configFunc & kMusicLightFeature) != 0;
    // A mode with both bits streams the music, as the streaming pass does.
    const bool screen =
        view.lightPageShown && !music && (view.configFunc & kScreenLightFeature) != 0;
    const bool firstFamily = view.deviceType < kSecondFamilyFirstType;
    // Example: a music mode with device type 150, present and visible, runs the visualizer. Type
    // 250 instead runs only the music level.
    const bool streamed = view.devicePresent && view.windowVisible && firstFamily;
    LightingPlan plan;
    plan.visualizer = music && streamed;
    // The music level ignores window visibility but still needs the device present.
    plan.musicLevel = music && view.devicePresent && !firstFamily;
    // The screen light is not part of this; it uses its own screen capture, not the sound capture.
    plan.capture = plan.visualizer || plan.musicLevel;
    plan.screenLight = screen && streamed;
    return plan;
}

void LightingEngines::SoundFanOut::OnStreamStarted(const AudioStreamInfo& info) {
    first_.OnStreamStarted(info);
    second_.OnStreamStarted(info);
}

void LightingEngines::SoundFanOut::OnPacket(std::span<const float> samples, int frames,
                                            int channels) {
    first_.OnPacket(samples, frames, channels);
    second_.OnPacket(samples, frames, channels);
}

void LightingEngines::SoundFanOut::OnStreamEnded() {
    first_.OnStreamEnded();
    second_.OnStreamEnded();
}

// The fan-out refers to the visualizer's sound input and to musicLevel_. Both are declared before
// fanOut_, so they exist when it is built.
LightingEngines::LightingEngines(std::unique_ptr<AudioCapture> capture,
                                 std::unique_ptr<ScreenCapture> screen, MusicLevelTarget& levels)
    : capture_(std::move(capture)),
      visualizer_(std::make_unique<Visualizer>()),
      musicLevel_(levels),
      screenLight_(std::move(screen)),
      fanOut_(visualizer_->SoundInput(), musicLevel_) {}

LightingEngines::~LightingEngines() {
    // An empty view plans nothing, so every engine is disabled and the capture closed before the
    // members are destroyed.
    Apply({});
}

std::unique_ptr<LightingEngines> LightingEngines::ForDesktop(MusicLevelTarget& levels,
                                                             ScreenCastTokenStore tokens) {
    std::unique_ptr<ScreenCapture> screen;
    // The session type is checked once here, and the chosen screen capture stays for the object's
    // life.
    if (IsWaylandSession()) {
        screen = std::make_unique<PortalScreenCapture>(std::move(tokens));
    } else {
        screen = std::make_unique<X11ScreenCapture>();
    }
    return std::make_unique<LightingEngines>(std::make_unique<PulseAudioCapture>(),
                                             std::move(screen), levels);
}

void LightingEngines::Apply(const LightingView& view) {
    const LightingPlan plan = PlanFor(view);
    // The grid size is passed on every Apply, even while the screen light stays disabled.
    screenLight_.SetGrid(view.gridColumns, view.gridRows);
    // Stop what is no longer wanted first, so the capture closes after its last reader.
    if (!plan.visualizer) {
        visualizer_->SetEnabled(false);
    }
    if (!plan.musicLevel) {
        musicLevel_.SetActive(false);
    }
    if (!plan.screenLight) {
        screenLight_.SetEnabled(false);
    }
    if (!plan.capture && capture_->IsOpen()) {
        capture_->Close();
    }
    // Opening here, between the stops and the starts, means a consumer switched on in this call
    // finds the capture already open.
    if (plan.capture && !capture_->IsOpen()) {
        capture_->Open(fanOut_);
    }
    if (plan.visualizer) {
        visualizer_->SetEnabled(true);
    }
    if (plan.musicLevel) {
        musicLevel_.SetActive(true);
    }
    if (plan.screenLight) {
        screenLight_.SetEnabled(true);
    }
    // Kept only for Plan(); Apply decides opening and closing from capture_->IsOpen(), not from
    // the previous plan.
    plan_ = plan;
}

StreamStep LightingEngines::Stream(int configFunc, int connectionMode, const StreamGrid& grid,
                                   const KeyPositionMap& positions, StreamingPicture& picture,
                                   FirstFamilyCommands& commands) {
    // The music bit is checked first, so a mode with both bits streams the visualizer, as PlanFor
    // plans it.
    if ((configFunc & kMusicLightFeature) != 0) {
        const SpectrumImage& image = visualizer_->FrontImage();
        // Translates each grid column and row into a column and row of the spectrum image.
        const GridMaps maps = GridMaps::For(grid.rows, grid.columns);
        return StreamGridColours(
            grid,
            [&](int column, int row) {
                return image.At(maps.pictureColumn[column], maps.pictureRow[row]);
            },
            connectionMode, picture, commands, positions);
    }
    if ((configFunc & kScreenLightFeature) != 0) {
        const ScreenCells& cells = screenLight_.Cells();
        return StreamGridColours(
            grid, [&](int column, int row) { return cells.At(column, row); }, connectionMode,
            picture, commands, positions);
    }
    // Any other mode returns a zero step, with no keys coloured, no repaint and no frame.
    return {};
}

// The music and screen light engines together, switched by what the program shows:
//
//  - the sound capture runs only while the light page shows a music mode, so the desktop shows
//    the program recording sound only then;
//  - the visualizer draws, and the screen light samples, only while their colours are
//    streamed: the light page shows their mode, the window is visible and a keyboard of the
//    first report family is present;
//  - the music level goes to keyboards of the second report family while a music mode is
//    shown, also while the window is hidden. First-family keyboards get the streamed colours
//    instead, so the two never fight over the keyboard picture.
//
// Apply is called by the user-interface thread whenever one of these facts changes; Stream by
// the worker (one thread) on each of its idle passes.
#pragma once

#include <memory>

#include "lighting/colour_streamer.h"
#include "lighting/music_level.h"
#include "lighting/screen_light.h"
#include "lighting/stream_grid.h"
#include "lighting/visualizer.h"
#include "os/audio_capture.h"
#include "os/screen_capture.h"
#include "os/screen_cast_token_store.h"

inline constexpr int kMusicLightFeature = 0x200;
inline constexpr int kScreenLightFeature = 0x400;
// The first device type of the second report family; types below it use the first.
inline constexpr int kSecondFamilyFirstType = 200;

struct LightingView {
    bool lightPageShown = false;
    int configFunc = 0;  // the current light mode's feature bits
    bool windowVisible = false;
    bool devicePresent = false;
    int deviceType = 0;
    // The layout's key grid size, for the screen light.
    int gridColumns = 0;
    int gridRows = 0;

    bool operator==(const LightingView&) const = default;
};

// What runs for a view.
struct LightingPlan {
    bool capture = false;
    bool visualizer = false;
    bool musicLevel = false;
    bool screenLight = false;

    bool operator==(const LightingPlan&) const = default;
};
LightingPlan PlanFor(const LightingView& view);

class LightingEngines {
public:
    LightingEngines(std::unique_ptr<AudioCapture> capture, std::unique_ptr<ScreenCapture> screen,
                    MusicLevelTarget& levels);
    ~LightingEngines();
    LightingEngines(const LightingEngines&) = delete;
    LightingEngines& operator=(const LightingEngines&) = delete;

    // The engines on this desktop: PulseAudio for the sound; for the screen the X server, or
    // on a Wayland session the desktop's screen sharing, whose grant `tokens` keeps.
    static std::unique_ptr<LightingEngines> ForDesktop(MusicLevelTarget& levels,
                                                       ScreenCastTokenStore tokens = {});

    // Starts and stops the engines for the view.
    void Apply(const LightingView& view);
    LightingPlan Plan() const { return plan_; }

    // One streaming pass of the worker for the current light mode: the visualizer's picture
    // for a music mode, the screen's cells for a screen mode; nothing for other modes.
    StreamStep Stream(int configFunc, int connectionMode, const StreamGrid& grid,
                      const KeyPositionMap& positions, StreamingPicture& picture,
                      FirstFamilyCommands& commands);

    Visualizer& GetVisualizer() { return *visualizer_; }
    ScreenLight& GetScreenLight() { return screenLight_; }
    MusicLevelReporter& GetMusicLevel() { return musicLevel_; }
    bool IsCapturing() const { return capture_->IsOpen(); }

private:
    // Hands every captured packet to the visualizer and the level meter.
    class SoundFanOut : public AudioConsumer {
    public:
        SoundFanOut(AudioConsumer& first, AudioConsumer& second) : first_(first), second_(second) {}
        void OnStreamStarted(const AudioStreamInfo& info) override;
        void OnPacket(std::span<const float> samples, int frames, int channels) override;
        void OnStreamEnded() override;

    private:
        AudioConsumer& first_;
        AudioConsumer& second_;
    };

    std::unique_ptr<AudioCapture> capture_;
    std::unique_ptr<Visualizer> visualizer_;
    MusicLevelReporter musicLevel_;
    ScreenLight screenLight_;
    SoundFanOut fanOut_;
    LightingPlan plan_;
};

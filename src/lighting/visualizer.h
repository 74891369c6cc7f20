// The music visualizer: every 15 ms while it is switched on, it analyses the sound captured
// since the last frame and draws a 256 x 64 picture of spectrum bars in a foreground pattern
// over a background pattern. The worker samples the newest finished picture at the keys'
// places; pictures change hands without a lock and are never seen half drawn.
//
// Settings may be changed from any thread at any time; a frame uses the values it found when
// it began. The thread runs only while the visualizer is switched on.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "lighting/frame_hand_over.h"
#include "lighting/periodic_thread.h"
#include "lighting/spectrum_analyser.h"
#include "lighting/spectrum_image.h"
#include "lighting/visualizer_sound_input.h"

struct VisualizerSettings {
    int foreground = 15;  // pattern modes, 0 to 20
    int background = 0;
    int backgroundBrightness = 100;  // 0 to 100; the foreground is drawn at 100
    float hueSpeed = 500.0f;         // hundredths of a degree of phase per frame
    AnalyserTuning tuning;           // amplitude and the analysis values
};

class Visualizer {
public:
    static constexpr std::chrono::milliseconds kFramePeriod{15};

    Visualizer();
    ~Visualizer();
    Visualizer(const Visualizer&) = delete;
    Visualizer& operator=(const Visualizer&) = delete;

    // Where the sound capture delivers its packets.
    AudioConsumer& SoundInput() { return input_; }

    void SetSettings(const VisualizerSettings& settings);
    VisualizerSettings Settings() const;

    // On: frames are drawn every 15 ms on the visualizer's thread. Off: the thread ends.
    void SetEnabled(bool on);
    bool IsEnabled() const { return frames_.IsRunning(); }

    // The newest finished picture (black before the first). For one reading thread only, the
    // worker; the reference stays valid until that thread's next call.
    const SpectrumImage& FrontImage() { return pictures_.Latest(); }

    // Draws one frame on the calling thread; only while switched off (tests, benchmarks).
    void RunFrame();
    // Frames drawn so far, and a wait (with a time limit) until there are at least `count`.
    std::uint64_t FrameCount() const;
    bool WaitForFrames(std::uint64_t count, std::chrono::milliseconds limit) const;

    // The analysis and phase as the last frame left them; only while switched off.
    const SpectrumAnalyser& Analyser() const { return analyser_; }
    float Phase() const { return phase_; }
    void SetPhase(float degrees) { phase_ = degrees; }

private:
    struct PatternCache {
        SpectrumImage image;
        int mode = -1;
        int brightness = -1;
    };
    void DrawPattern(PatternCache& cache, int mode, int brightness);

    VisualizerSoundInput input_;
    PeriodicThread frames_;

    mutable std::mutex settingsLock_;
    VisualizerSettings settings_;

    // Touched only by the frame in progress.
    SpectrumAnalyser analyser_;
    std::vector<float> arrived_;
    float phase_ = 0.0f;
    std::unique_ptr<PatternCache> background_;
    std::unique_ptr<PatternCache> foreground_;
    FrameHandOver<SpectrumImage> pictures_;

    mutable std::mutex countLock_;
    mutable std::condition_variable counted_;
    std::uint64_t frameCount_ = 0;
};

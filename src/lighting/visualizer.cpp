/*
 * Runs the visualizer frame by frame. Each frame takes the waiting sound values, advances the
 * analysis, redraws the two pattern pictures when needed, composes the bars into the back picture
 * and publishes it, then counts the frame and wakes waiters. Settings are copied under their lock
 * once per frame; the remaining frame state is used only by the frame in progress.
 */
#include "lighting/visualizer.h"

#include "lighting/pattern_renderer.h"
#include "lighting/spectrum_compose.h"

Visualizer::Visualizer()
    : background_(std::make_unique<PatternCache>()),
      foreground_(std::make_unique<PatternCache>()) {}

// The frame thread is stopped in the body, before any member that RunFrame uses is destroyed.
Visualizer::~Visualizer() {
    frames_.Stop();
}

void Visualizer::SetSettings(const VisualizerSettings& settings) {
    std::lock_guard guard(settingsLock_);
    settings_ = settings;
}

VisualizerSettings Visualizer::Settings() const {
    std::lock_guard guard(settingsLock_);
    return settings_;
}

void Visualizer::SetEnabled(bool on) {
    if (!on) {
        frames_.Stop();
        return;
    }
    frames_.Start([] { return std::chrono::microseconds(kFramePeriod); }, [this] { RunFrame(); });
}

void Visualizer::RunFrame() {
    // One copy per frame, so a concurrent SetSettings never mixes old and new values within a
    // frame.
    const VisualizerSettings settings = Settings();
    input_.Take(arrived_);
    analyser_.Analyse(arrived_, settings.tuning);
    // The phase is wrapped before the patterns use it: 360 or more restarts at 0, and a negative
    // phase (from SetPhase or a negative hue speed) becomes 360.
    if (phase_ >= 360.0f) {
        phase_ = 0.0f;
    } else if (phase_ < 0.0f) {
        phase_ = 360.0f;
    }
    DrawPattern(*background_, settings.background, settings.backgroundBrightness);
    DrawPattern(*foreground_, settings.foreground, 100);
    ComposeSpectrum(analyser_.Display(), foreground_->image, background_->image, pictures_.Back());
    pictures_.Publish();
    // The phase advances after drawing, so it affects the next frame; a hueSpeed of 500 adds 5
    // degrees.
    phase_ += settings.hueSpeed / 100.0f;
    {
        std::lock_guard guard(countLock_);
        // The count is raised under the lock before waiters are woken, so WaitForFrames sees the
        // new count when its predicate is checked.
        ++frameCount_;
    }
    counted_.notify_all();
}

// Caches start with mode and brightness -1, so the first call with a real mode draws its pattern.
void Visualizer::DrawPattern(PatternCache& cache, int mode, int brightness) {
    // Patterns that do not move are drawn again only when their mode or brightness changes.
    if (cache.mode == mode && cache.brightness == brightness && !PatternMoves(mode)) {
        return;
    }
    RenderPattern(mode, brightness, phase_, cache.image);
    cache.mode = mode;
    cache.brightness = brightness;
}

std::uint64_t Visualizer::FrameCount() const {
    std::lock_guard guard(countLock_);
    return frameCount_;
}

bool Visualizer::WaitForFrames(std::uint64_t count, std::chrono::milliseconds limit) const {
    std::unique_lock guard(countLock_);
    // The predicate is rechecked after every wakeup; the result tells whether the count was
    // reached within the limit.
    return counted_.wait_for(guard, limit, [&] { return frameCount_ >= count; });
}

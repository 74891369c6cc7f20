// The visualizer's frames: bars over the background, the phase, the thread and the hand-over
// of finished pictures.
#include "lighting/visualizer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "lighting/spectrum_compose.h"

namespace {

constexpr COLORREF kGreen = RGB(0, 253, 0);
constexpr COLORREF kRed = RGB(253, 0, 0);

// Stereo packets of a sine at `frequency` cycles per group of the visualizer (two frames).
std::vector<float> StereoTone(int frames, double cyclesPerGroup, float amplitude) {
    std::vector<float> samples(2 * frames);
    for (int f = 0; f < frames; ++f) {
        const float v =
            amplitude * static_cast<float>(std::sin(std::numbers::pi * cyclesPerGroup * f));
        samples[2 * f] = samples[2 * f + 1] = v;
    }
    return samples;
}

TEST(SpectrumComposeTest, BarsGrowFromTheBottomRow) {
    auto foreground = std::make_unique<SpectrumImage>();
    auto background = std::make_unique<SpectrumImage>();
    auto out = std::make_unique<SpectrumImage>();
    foreground->pixels.fill(kGreen);
    background->pixels.fill(0);
    Spectrum display{};
    display[0] = 1.0f;      // a full bar reaches row 1: row 0 needs more than 1
    display[1] = 0.5f;      // rows 33 to 63: (64 - r) / 64 < 0.5
    display[2] = 1 / 64.f;  // nothing: row 63 needs more than 1/64
    display[3] = 0.02f;     // the bottom row only
    ComposeSpectrum(display, *foreground, *background, *out);
    EXPECT_EQ(out->At(0, 0), 0u);
    EXPECT_EQ(out->At(0, 1), kGreen);
    EXPECT_EQ(out->At(1, 32), 0u);
    EXPECT_EQ(out->At(1, 33), kGreen);
    EXPECT_EQ(out->At(2, 63), 0u);
    EXPECT_EQ(out->At(3, 62), 0u);
    EXPECT_EQ(out->At(3, 63), kGreen);
    EXPECT_EQ(out->At(200, 63), 0u);
}

class VisualizerTest : public testing::Test {
protected:
    void SetUp() override {
        VisualizerSettings settings;
        settings.foreground = 5;  // green
        settings.background = 0;  // black
        visualizer_->SetSettings(settings);
    }

    std::unique_ptr<Visualizer> visualizer_ = std::make_unique<Visualizer>();
};

TEST_F(VisualizerTest, MusicDrawsBarsAndSilenceFadesToTheBackground) {
    // Before the first frame the picture is black.
    EXPECT_EQ(visualizer_->FrontImage().At(10, 63), 0u);
    // A tone of 1/16 cycle per group: 1/32 cycle per transform value, bin 16.
    const std::vector<float> tone = StereoTone(1024, 1.0 / 16, 0.1f);
    visualizer_->SoundInput().OnPacket(tone, 1024, 2);
    visualizer_->RunFrame();
    const SpectrumImage& lit = visualizer_->FrontImage();
    EXPECT_EQ(lit.At(64, 63), kGreen);
    EXPECT_EQ(lit.At(250, 63), 0u);  // background mode 0 leaves the rest black

    // Silence: the history empties and the bars decay.
    visualizer_->SoundInput().OnPacket(std::vector<float>(2048, 0.0f), 1024, 2);
    for (int i = 0; i < 60; ++i) {
        visualizer_->RunFrame();
    }
    const SpectrumImage& faded = visualizer_->FrontImage();
    for (int column = 0; column < SpectrumImage::kWidth; ++column) {
        EXPECT_EQ(faded.At(column, 63), 0u) << column;
    }

    // A background pattern shows wherever no bar stands.
    VisualizerSettings settings = visualizer_->Settings();
    settings.background = 2;
    settings.backgroundBrightness = 50;
    visualizer_->SetSettings(settings);
    visualizer_->RunFrame();
    EXPECT_EQ(visualizer_->FrontImage().At(128, 40), RGB(126, 0, 0));
}

TEST_F(VisualizerTest, PhaseMovesFiveDegreesPerFrameAndWraps) {
    VisualizerSettings settings = visualizer_->Settings();
    settings.background = 19;  // the phase's hue everywhere
    visualizer_->SetSettings(settings);
    visualizer_->SetPhase(0.0f);
    visualizer_->RunFrame();
    EXPECT_EQ(visualizer_->FrontImage().At(0, 0), RGB(254, 0, 0));
    EXPECT_FLOAT_EQ(visualizer_->Phase(), 5.0f);
    visualizer_->SetPhase(358.0f);
    visualizer_->RunFrame();  // drawn at 358, then 363
    EXPECT_FLOAT_EQ(visualizer_->Phase(), 363.0f);
    visualizer_->RunFrame();  // 363 wraps to 0 before drawing
    EXPECT_EQ(visualizer_->FrontImage().At(0, 0), RGB(254, 0, 0));
    EXPECT_FLOAT_EQ(visualizer_->Phase(), 5.0f);
    visualizer_->SetPhase(-3.0f);
    visualizer_->RunFrame();  // below 0 becomes 360
    EXPECT_FLOAT_EQ(visualizer_->Phase(), 365.0f);
}

TEST_F(VisualizerTest, ThreadRunsOnlyWhileEnabledAndTakesSettingsAnyTime) {
    EXPECT_FALSE(visualizer_->IsEnabled());
    visualizer_->SetEnabled(true);
    EXPECT_TRUE(visualizer_->IsEnabled());
    std::atomic<bool> done{false};
    // Settings and sound arrive from other threads while frames are drawn.
    std::thread settingsThread([&] {
        VisualizerSettings settings = visualizer_->Settings();
        for (int i = 0; !done; ++i) {
            settings.foreground = i % 21;
            visualizer_->SetSettings(settings);
            std::this_thread::yield();
        }
    });
    std::thread soundThread([&] {
        const std::vector<float> tone = StereoTone(441, 0.1, 0.5f);
        while (!done) {
            visualizer_->SoundInput().OnPacket(tone, 441, 2);
            std::this_thread::yield();
        }
    });
    EXPECT_TRUE(visualizer_->WaitForFrames(5, std::chrono::seconds(5)));
    done = true;
    settingsThread.join();
    soundThread.join();
    visualizer_->SetEnabled(false);
    EXPECT_FALSE(visualizer_->IsEnabled());
    // No frame follows once it is off.
    const std::uint64_t frames = visualizer_->FrameCount();
    EXPECT_FALSE(visualizer_->WaitForFrames(frames + 1, std::chrono::milliseconds(60)));
}

TEST(FrameHandOverTest, ReaderNeverSeesAHalfWrittenPicture) {
    auto pictures = std::make_unique<FrameHandOver<SpectrumImage>>();
    constexpr COLORREF kFrames = 3000;
    std::thread writer([&] {
        for (COLORREF frame = 1; frame <= kFrames; ++frame) {
            pictures->Back().pixels.fill(frame);
            pictures->Publish();
        }
    });
    COLORREF last = 0;
    int torn = 0;
    int backwards = 0;
    while (last < kFrames) {
        const SpectrumImage& picture = pictures->Latest();
        const COLORREF first = picture.pixels.front();
        for (const COLORREF pixel : picture.pixels) {
            torn += pixel != first ? 1 : 0;
        }
        backwards += first < last ? 1 : 0;
        last = first;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(pictures->Latest().pixels.back(), kFrames);
}

}  // namespace

// Loopback capture from a real PulseAudio server with null sinks: a tone played into the
// default sink shows in the visualizer's spectrum, the capture follows the default sink to
// another device of another format, and a server that is missing or dies only means silence.
#include "os/pulse_audio_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "lighting/music_level.h"
#include "lighting/visualizer.h"
#include "pulse_server.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using pulsetest::NullSink;

// Passes packets on to the visualizer and the level meter and keeps what happened to the
// stream.
class WatchingConsumer : public AudioConsumer {
public:
    WatchingConsumer(AudioConsumer& next, AudioConsumer& levels) : next_(next), levels_(levels) {}

    void OnStreamStarted(const AudioStreamInfo& info) override {
        std::lock_guard guard(lock_);
        started_.push_back(info);
        changed_.notify_all();
    }
    void OnPacket(std::span<const float> samples, int frames, int channels) override {
        next_.OnPacket(samples, frames, channels);
        levels_.OnPacket(samples, frames, channels);
        std::lock_guard guard(lock_);
        ++packets_;
        channels_ = channels;
        changed_.notify_all();
    }
    void OnStreamEnded() override {
        std::lock_guard guard(lock_);
        ++ended_;
        changed_.notify_all();
    }

    // Waits until a stream from `source` has started, with a time limit.
    bool WaitForStream(const std::string& source, std::chrono::milliseconds limit) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, limit, [&] {
            return std::any_of(started_.begin(), started_.end(),
                               [&](const AudioStreamInfo& s) { return s.source == source; });
        });
    }
    bool WaitForStreams(size_t count, std::chrono::milliseconds limit) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, limit, [&] { return started_.size() >= count; });
    }
    size_t Streams() {
        std::lock_guard guard(lock_);
        return started_.size();
    }
    bool WaitForEnd(int count, std::chrono::milliseconds limit) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, limit, [&] { return ended_ >= count; });
    }
    AudioStreamInfo Last() {
        std::lock_guard guard(lock_);
        return started_.empty() ? AudioStreamInfo{} : started_.back();
    }
    int Packets() {
        std::lock_guard guard(lock_);
        return packets_;
    }

private:
    AudioConsumer& next_;
    AudioConsumer& levels_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<AudioStreamInfo> started_;
    int packets_ = 0;
    int channels_ = 0;
    int ended_ = 0;
};

// The loudest of the 64 bins in the visualizer's spectrum.
int LoudestBin(const Spectrum& levels) {
    return static_cast<int>(std::max_element(levels.begin(), levels.end()) - levels.begin()) / 4;
}

// A tone that lands in spectrum bin `bin` when captured from `sink`. Each transform value is
// one frame apart for stereo sound (a group of four values is two frames, each value taken
// twice) and two frames apart for mono.
double ToneForBin(int bin, const NullSink& sink) {
    const double framesPerValue = sink.channels == 1 ? 2.0 : 1.0;
    return bin * sink.rate / (512.0 * framesPerValue);
}

class PulseAudioCaptureTest : public testing::Test {
protected:
    // Runs frames at the visualizer's pace until the tone shows in `bin`, at most 5 s.
    bool ToneShowsIn(int bin) {
        const auto limit = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < limit) {
            visualizer_->RunFrame();
            const Spectrum& levels = visualizer_->Analyser().Levels();
            const float far = *std::max_element(levels.begin() + 4 * (bin + 12), levels.end());
            if (std::abs(LoudestBin(levels) - bin) <= 2 && levels[4 * bin] > 0.15f && far < 0.05f) {
                return true;
            }
            std::this_thread::sleep_for(Visualizer::kFramePeriod);
        }
        return false;
    }

    // The loudest level of one poll.
    class LoudestLevel : public MusicLevelTarget {
    public:
        void OnMusicLevel(int, int value) override { loudest = std::max(loudest, value); }
        int loudest = 0;
    };

    std::unique_ptr<Visualizer> visualizer_ = std::make_unique<Visualizer>();
    LoudestLevel levels_;
    MusicLevelReporter reporter_{levels_};
    WatchingConsumer consumer_{visualizer_->SoundInput(), reporter_};
    ScopedEnvironment environment_;
};

TEST_F(PulseAudioCaptureTest, CapturesTheDefaultOutputAndFollowsItsChanges) {
    const NullSink first{"first", 48000, 2};
    const NullSink second{"second", 44100, 1};
    pulsetest::PulseServer server({first, second});
    if (!server.Running()) {
        GTEST_SKIP() << server.Failure();
    }
    // A tone plays into each sink, into the second one at another pitch. (Both start at once:
    // an idle null sink wakes only every two seconds.) The server would move the first one to
    // the new default sink, so it ends before the default changes.
    auto firstTone = std::make_unique<pulsetest::TonePlayer>(server.Address(), first,
                                                             ToneForBin(16, first), 0.05f);
    pulsetest::TonePlayer secondTone(server.Address(), second, ToneForBin(10, second), 0.05f);
    environment_.Set("PULSE_SERVER", server.Address());
    PulseAudioCapture capture;
    ASSERT_TRUE(capture.Open(consumer_));
    ASSERT_TRUE(consumer_.WaitForStream("first.monitor", 5s));
    EXPECT_EQ(consumer_.Last().rate, 48000);
    EXPECT_EQ(consumer_.Last().channels, 2);
    EXPECT_EQ(capture.CurrentSource(), "first.monitor");
    EXPECT_TRUE(ToneShowsIn(16));
    // The tone's packets give the level meter something to send, 0.05 x 32767 >> 8 at most.
    reporter_.Poll();
    EXPECT_GT(levels_.loudest, 0);
    EXPECT_LE(levels_.loudest, 6);
    firstTone.reset();

    // Another default output, of another rate and channel count: the capture moves there.
    ASSERT_TRUE(pulsetest::SetDefaultSink(server.Address(), "second"));
    ASSERT_TRUE(consumer_.WaitForStream("second.monitor", 5s));
    EXPECT_EQ(consumer_.Last().rate, 44100);
    EXPECT_EQ(consumer_.Last().channels, 1);
    EXPECT_TRUE(consumer_.WaitForEnd(1, 5s));
    EXPECT_TRUE(ToneShowsIn(10));
    capture.Close();
    EXPECT_FALSE(capture.IsOpen());
    EXPECT_EQ(capture.CurrentSource(), "");
    EXPECT_TRUE(consumer_.WaitForEnd(2, 1s));
    // Nothing arrives after Close.
    const int packets = consumer_.Packets();
    const size_t streams = consumer_.Streams();
    EXPECT_FALSE(consumer_.WaitForStreams(streams + 1, 50ms));
    EXPECT_EQ(consumer_.Packets(), packets);
}

TEST_F(PulseAudioCaptureTest, NoServerOrADyingServerMeansSilence) {
    TempFolder nowhere;
    environment_.Set("PULSE_SERVER", "unix:" + nowhere / "no-server");
    PulseAudioCapture capture;
    capture.Open(consumer_);
    EXPECT_FALSE(consumer_.WaitForStream("first.monitor", 200ms));
    capture.Close();

    const NullSink first{"first", 48000, 2};
    pulsetest::PulseServer server({first});
    if (!server.Running()) {
        GTEST_SKIP() << server.Failure();
    }
    environment_.Set("PULSE_SERVER", server.Address());
    ASSERT_TRUE(capture.Open(consumer_));
    ASSERT_TRUE(consumer_.WaitForStream("first.monitor", 5s));
    server.Kill();
    EXPECT_TRUE(consumer_.WaitForEnd(1, 5s));
    EXPECT_EQ(capture.CurrentSource(), "");
    // The spectrum decays to nothing; the capture closes cleanly and opens again.
    for (int i = 0; i < 100; ++i) {
        visualizer_->RunFrame();
    }
    const Spectrum& levels = visualizer_->Analyser().Levels();
    EXPECT_LT(*std::max_element(levels.begin(), levels.end()), 1e-6f);
    capture.Close();
    // Opening again finds no server: no stream, and closing is clean.
    const size_t streams = consumer_.Streams();
    capture.Open(consumer_);
    EXPECT_FALSE(consumer_.WaitForStreams(streams + 1, 200ms));
    capture.Close();
    EXPECT_FALSE(capture.IsOpen());
}

}  // namespace

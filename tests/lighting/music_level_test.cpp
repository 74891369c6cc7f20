// The music level: a loudness per captured packet, sent with the level mode every poll.
#include "lighting/music_level.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// The reporter calls OnMusicLevel from its own thread, so the list is guarded. The condition
// variable lets WaitFor block until enough levels arrive or the limit passes.
class RecordingLevels : public MusicLevelTarget {
public:
    void OnMusicLevel(int setting, int value) override {
        {
            std::lock_guard guard(lock_);
            levels_.emplace_back(setting, value);
        }
        // Notifying after the lock is released lets a woken WaitFor take the lock at once.
        changed_.notify_all();
    }
    std::vector<std::pair<int, int>> Levels() {
        std::lock_guard guard(lock_);
        return levels_;
    }
    bool WaitFor(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, limit, [&] { return levels_.size() >= count; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::pair<int, int>> levels_;
};

// A mono packet of `frames` frames, silent but for `value` at position frames - 10.
std::vector<float> Packet(int frames, float value) {
    std::vector<float> samples(static_cast<size_t>(frames), 0.0f);
    if (frames >= 10) {
        samples[static_cast<size_t>(frames - 10)] = value;
    }
    return samples;
}

// The sample at frames - 10 is scaled to 16 bits and shifted right by 8. For example, 0.5 gives
// 16384 >> 8 = 64, and 0.001 gives 32 >> 8 = 0. Magnitudes of 1 or more, negative ones included,
// give 127. A frame count beyond the data gives 0.
TEST(PacketLoudnessTest, TheSampleTenFromTheEnd) {
    struct Case {
        std::vector<float> samples;
        int frames;
        int loudness;
    };
    const Case cases[] = {
        {Packet(441, 0.5f), 441, 64},                                   // 16384 >> 8
        {Packet(441, -1.0f), 441, 127}, {Packet(100, 2.0f), 100, 127},  // held to full scale
        {Packet(9, 1.0f), 9, 0},                                        // fewer than ten frames
        {Packet(10, 1.0f), 10, 127},                                    // the first sample
        {{0.5f, 0.5f}, 1000, 0},  // a frame count beyond the data reads nothing
        {Packet(50, 0.001f), 50, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PacketLoudness(c.samples, c.frames), c.loudness) << c.frames;
    }
}

// Polling with nothing waiting reports 0. Each waiting packet then gives one report, multiplied by
// the gain 3 (150 / 50) and capped at 255.
TEST(MusicLevelReporterTest, OneReportPerPacketAndZeroWithoutSound) {
    RecordingLevels target;
    MusicLevelReporter reporter(target);
    reporter.SetMode(2);
    reporter.SetGain(150 / 50.0);
    reporter.Poll();
    const std::vector<float> loud = Packet(441, 1.0f);
    const std::vector<float> quiet = Packet(441, 0.25f);
    reporter.OnPacket(loud, 441, 1);
    reporter.OnPacket(quiet, 441, 1);
    reporter.Poll();
    // 127 x 3 is held to 255; 32 x 3 = 96.
    EXPECT_EQ(target.Levels(), (std::vector<std::pair<int, int>>{{2, 0}, {2, 255}, {2, 96}}));

    // Packets that wait too long are dropped, oldest first.
    for (size_t i = 0; i < MusicLevelReporter::kMaxWaiting + 10; ++i) {
        // Ten packets more than kMaxWaiting are queued. The ten loud ones are oldest and are
        // dropped, so every one of the kMaxWaiting reports is 96, starting at levels[3].
        reporter.OnPacket(i < 10 ? loud : quiet, 441, 1);
    }
    reporter.Poll();
    const auto levels = target.Levels();
    EXPECT_EQ(levels.size(), 3 + MusicLevelReporter::kMaxWaiting);
    EXPECT_EQ(levels.back(), (std::pair{2, 96}));
    EXPECT_EQ(levels[3], (std::pair{2, 96}));
}

// An interval of 0 is refused and 33 kept. While active, the thread polls with no packets and
// reports zero each time. After SetActive(false), no report comes within 100 ms.
TEST(MusicLevelReporterTest, PollsOnItsThreadOnlyWhileActive) {
    RecordingLevels target;
    MusicLevelReporter reporter(target);
    reporter.SetPollInterval(0);  // ignored
    EXPECT_EQ(reporter.PollInterval(), 33);
    reporter.SetActive(true);
    EXPECT_TRUE(target.WaitFor(3));
    reporter.SetActive(false);
    EXPECT_FALSE(reporter.IsActive());
    const size_t reports = target.Levels().size();
    EXPECT_FALSE(target.WaitFor(reports + 1, std::chrono::milliseconds(100)));
}

}  // namespace

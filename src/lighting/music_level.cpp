/*
 * Turns captured audio packets into music levels. OnPacket reduces each packet to one loudness and
 * queues it in waiting_ under lock_; Poll, on the PeriodicThread, takes the whole queue and sends
 * each value with the current mode. SetActive starts and stops that thread and empties the queue
 * both times.
 */
#include "lighting/music_level.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "device/protocol/second_family_light.h"
#include "lighting/sound_groups.h"

int PacketLoudness(std::span<const float> samples, int frames) {
    constexpr int kFromEnd = 10;
    if (frames < kFromEnd) {
        return 0;
    }
    // Position indexes the flat sample span; e.g. a sample of 0.5 gives pcm 16384 and loudness 64.
    const size_t position = static_cast<size_t>(frames - kFromEnd);
    if (position >= samples.size()) {
        return 0;
    }
    // The sample as 16-bit PCM.
    const long pcm = std::lround(HeldSample(samples[position]) * 32767.0f);
    return static_cast<int>(std::labs(pcm) >> 8);
}

MusicLevelReporter::MusicLevelReporter(MusicLevelTarget& target) : target_(target) {}

MusicLevelReporter::~MusicLevelReporter() {
    polls_.Stop();
}

void MusicLevelReporter::SetPollInterval(int milliseconds) {
    if (milliseconds >= 1) {
        pollMs_ = milliseconds;
    }
}

void MusicLevelReporter::SetActive(bool on) {
    if (on) {
        if (polls_.IsRunning()) {
            return;
        }
        {
            // Packets that came while reporting was off are old news.
            std::lock_guard guard(lock_);
            waiting_.clear();
        }
        // The period is read before each wait, so a new poll interval counts from the next wait.
        polls_.Start([this] { return std::chrono::microseconds(pollMs_.load() * 1000); },
                     [this] { Poll(); });
        return;
    }
    polls_.Stop();
    std::lock_guard guard(lock_);
    waiting_.clear();
}

void MusicLevelReporter::OnPacket(std::span<const float> samples, int frames, int) {
    const int loudness = PacketLoudness(samples, frames);
    std::lock_guard guard(lock_);
    if (waiting_.size() >= kMaxWaiting) {
        waiting_.erase(waiting_.begin());
    }
    waiting_.push_back(loudness);
}

void MusicLevelReporter::Poll() {
    std::vector<int> levels;
    {
        std::lock_guard guard(lock_);
        // Swapping empties the queue while holding the lock only briefly; the target is called
        // without it.
        levels.swap(waiting_);
    }
    if (levels.empty()) {
        levels.push_back(0);
    }
    const int mode = mode_;
    const double gain = gain_;
    for (const int loudness : levels) {
        target_.OnMusicLevel(mode, MusicLevel(loudness, gain));
    }
}

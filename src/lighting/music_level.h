// The music level for keyboards that show the sound themselves: every poll interval (33, 66 or
// 99 ms) each packet captured since the last poll gives one loudness value, sent at once with
// the level mode; a poll without packets sends 0. The poll runs on a thread of its own, only
// while reporting is switched on.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <span>
#include <vector>

#include "lighting/periodic_thread.h"
#include "os/audio_capture.h"

// Where the levels go (the keyboard picture and the keyboard); called on the poll thread.
class MusicLevelTarget {
public:
    virtual ~MusicLevelTarget() = default;
    // `setting` is the level mode; `value` is 0 to 255.
    virtual void OnMusicLevel(int setting, int value) = 0;
};

// The loudness of one packet as the keyboard takes it: the absolute value of the 16-bit
// sample at position frames - 10, shifted right by 8 (0 to 128); 0 for fewer than 10 frames.
int PacketLoudness(std::span<const float> samples, int frames);

class MusicLevelReporter : public AudioConsumer {
public:
    static constexpr int kDefaultMode = 1;
    static constexpr int kDefaultPollMs = 33;
    // Packets kept between two polls; older ones are dropped.
    static constexpr size_t kMaxWaiting = 64;

    explicit MusicLevelReporter(MusicLevelTarget& target);
    ~MusicLevelReporter() override;

    // Settings of the level controls, from any thread.
    void SetMode(int mode) { mode_ = mode; }
    int Mode() const { return mode_; }
    // The gain slider's position / 50.
    void SetGain(double gain) { gain_ = gain; }
    double Gain() const { return gain_; }
    // 33, 66 or 99 ms; 0 and values below 1 keep the interval.
    void SetPollInterval(int milliseconds);
    int PollInterval() const { return pollMs_; }
    // The chosen colour button (0 to 6); no report carries it.
    void SetColourIndex(int index) { colourIndex_ = index; }
    int ColourIndex() const { return colourIndex_; }

    // On: polls on the reporter's thread. Off: the thread ends and waiting packets are dropped.
    void SetActive(bool on);
    bool IsActive() const { return polls_.IsRunning(); }
    // One poll on the calling thread (tests).
    void Poll();

    void OnStreamStarted(const AudioStreamInfo&) override {}
    void OnPacket(std::span<const float> samples, int frames, int channels) override;
    void OnStreamEnded() override {}

private:
    MusicLevelTarget& target_;
    std::atomic<int> mode_{kDefaultMode};
    std::atomic<double> gain_{1.0};
    std::atomic<int> pollMs_{kDefaultPollMs};
    std::atomic<int> colourIndex_{0};
    PeriodicThread polls_;

    std::mutex lock_;
    std::vector<int> waiting_;
};

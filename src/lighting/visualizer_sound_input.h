// The visualizer's side of the sound capture: keeps the group means of the packets that
// arrived since the last frame (only the newest 256, all that a frame can use).
#pragma once

#include <array>
#include <mutex>
#include <vector>

#include "lighting/spectrum_analyser.h"
#include "os/audio_capture.h"

class VisualizerSoundInput : public AudioConsumer {
public:
    void OnStreamStarted(const AudioStreamInfo&) override {}
    void OnPacket(std::span<const float> samples, int frames, int channels) override;
    void OnStreamEnded() override {}

    // Moves the waiting values into `out`, oldest first.
    void Take(std::vector<float>& out);

private:
    std::mutex lock_;
    std::array<float, kSpectrumSize> ring_{};
    size_t next_ = 0;   // where the next value goes
    size_t count_ = 0;  // values waiting, at most the ring's size
};

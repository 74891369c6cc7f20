/*
 * Collects sound group means from the capture side into a 256-entry ring that each frame drains.
 * Values beyond 256 between frames overwrite the oldest.
 */
#include "lighting/visualizer_sound_input.h"

#include <algorithm>

#include "lighting/sound_groups.h"

void VisualizerSoundInput::OnPacket(std::span<const float> samples, int frames, int) {
    std::lock_guard guard(lock_);
    ForEachSoundGroup(samples, frames, [this](float mean) {
        ring_[next_] = mean;
        next_ = (next_ + 1) % ring_.size();
        count_ = std::min(count_ + 1, ring_.size());
    });
}

void VisualizerSoundInput::Take(std::vector<float>& out) {
    out.clear();
    std::lock_guard guard(lock_);
    // The oldest waiting value lies count_ places behind next_: with next_ at 3 and count_ at 5,
    // reading starts at 254.
    const size_t first = (next_ + ring_.size() - count_) % ring_.size();
    for (size_t i = 0; i < count_; ++i) {
        out.push_back(ring_[(first + i) % ring_.size()]);
    }
    count_ = 0;
}

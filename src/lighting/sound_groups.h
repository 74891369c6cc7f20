// What the visualizer takes from a captured packet: the mean of each group of four float
// values from the packet's start, one group per four frames (so a stereo packet gives its
// first half, two frames per group). Groups never reach past the packet's values, and
// samples that are not numbers or lie outside -1 to 1 are read as 0 or held to that range.
#pragma once

#include <cstddef>
#include <span>

// The number of groups a packet of `frames` frames with `samples` gives.
size_t SoundGroupCount(std::span<const float> samples, int frames);

// Calls `take(mean)` for each group, in order.
template <typename Take>
void ForEachSoundGroup(std::span<const float> samples, int frames, Take take);

float HeldSample(float value);

template <typename Take>
void ForEachSoundGroup(std::span<const float> samples, int frames, Take take) {
    const size_t groups = SoundGroupCount(samples, frames);
    for (size_t g = 0; g < groups; ++g) {
        const float* v = samples.data() + 4 * g;
        take((HeldSample(v[0]) + HeldSample(v[1]) + HeldSample(v[2]) + HeldSample(v[3])) / 4);
    }
}

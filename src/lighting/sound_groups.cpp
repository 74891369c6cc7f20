/*
 * Counts a packet's four-value groups and clamps samples for ForEachSoundGroup.
 */
#include "lighting/sound_groups.h"

#include <algorithm>
#include <cmath>

size_t SoundGroupCount(std::span<const float> samples, int frames) {
    if (frames <= 0) {
        return 0;
    }
    // 10 frames give 3 groups, capped at the whole fours of values present.
    const size_t wanted = (static_cast<size_t>(frames) + 3) / 4;
    return std::min(wanted, samples.size() / 4);
}

float HeldSample(float value) {
    if (std::isnan(value)) {
        return 0.0f;
    }
    return std::clamp(value, -1.0f, 1.0f);
}

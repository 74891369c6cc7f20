// The options of a macro and the limits of its values.
#pragma once

#include <algorithm>

// loop_type: play play_times times; repeat while the key is held; repeat until the key is
// pressed again.
inline constexpr int kLoopPlayTimes = 0;
inline constexpr int kLoopWhileHeld = 16;
inline constexpr int kLoopUntilPressedAgain = 32;

// delay_type: how delays were captured while recording.
inline constexpr int kDelayRecorded = 1;
inline constexpr int kDelayNone = 2;
inline constexpr int kDelayFixed = 3;
inline constexpr int kDefaultFixedDelayMs = 10;

// The pause after an event is at most 31 seconds.
inline constexpr int kMaxMacroDelayMs = 31000;
// The editor keeps play counts from 1 to 99.
inline constexpr int kMinPlayTimes = 1;
inline constexpr int kMaxPlayTimes = 99;

constexpr int ClampMacroDelay(int milliseconds) {
    return std::clamp(milliseconds, 0, kMaxMacroDelayMs);
}

constexpr int ClampPlayTimes(int playTimes) {
    return std::clamp(playTimes, kMinPlayTimes, kMaxPlayTimes);
}

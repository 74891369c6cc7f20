// One event of a Linux input device (struct input_event without its time stamp): a key, a
// relative motion, a scan code, a light, or the end of a frame (EV_SYN, SYN_REPORT).
#pragma once

#include <cstdint>

struct InputEvent {
    std::uint16_t type = 0;
    std::uint16_t code = 0;
    std::int32_t value = 0;

    bool operator==(const InputEvent&) const = default;
};

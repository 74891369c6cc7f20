// Turns the virtual input device's reports into Linux input events: each key, button or
// media usage whose state changed since the last report of its kind becomes a key event.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "softkeys/input_event.h"
#include "softkeys/virtual_input_sink.h"

class UinputReportDecoder {
public:
    // Appends the events that bring the device from the previous report of the same kind to
    // `report`, ended by SYN_REPORT; nothing when nothing changed. Usages without a Linux key
    // change the state and give no event.
    void Decode(VirtualReport report, std::vector<InputEvent>& events);
    // A new device: nothing is held.
    void Reset();

private:
    std::array<std::uint8_t, 32> keys_{};
    std::uint8_t buttons_ = 0;
    int consumerUsage_ = 0;
};

// Where the key filter sends on what a grabbed keyboard reports besides the keys it carries out
// itself: the virtual input device (os/uinput_device.h), or a fake in tests.
#pragma once

#include <span>
#include <vector>

#include "softkeys/input_event.h"

class PassThroughSink {
public:
    virtual ~PassThroughSink() = default;

    // Reports `events` (one or more frames, each ended by SYN_REPORT) as the device's own,
    // making the device first when it does not exist. False when it cannot.
    virtual bool Forward(std::span<const InputEvent> events) = 0;
    // A descriptor that turns readable when the desktop sets the keyboard lights on the
    // device (they must reach the grabbed keyboards, which no longer hear the desktop); -1
    // for none.
    virtual int LightsFd() const { return -1; }
    // The light changes (EV_LED events) the desktop made since the last call.
    virtual void TakeLightChanges(std::vector<InputEvent>& events) { (void)events; }
};

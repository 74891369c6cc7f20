// Appending recorded key events to a macro's event list. The delay belongs to the event before
// the pause: when an event arrives, the time since the previous one becomes the previous
// event's delay, and the new event waits 0 until the next arrives.
#pragma once

#include <utility>
#include <vector>

#include "lumoui/base/cstring.h"
#include "storage/macro_record.h"

class MacroRecording {
public:
    // Records after `events` (a recording adds to what the macro holds) with a delay type:
    // recorded delays, none, or `fixedDelayMs` after every event.
    MacroRecording(int delayType, int fixedDelayMs, std::vector<MacroEvent> events = {});

    // A key went down (kMacroKeyPress) or up (kMacroKeyRelease) `elapsedMs` after the
    // previous recorded event (0 for the first of a recording). With recorded delays a
    // non-zero elapsed time becomes the previous event's delay, held to 31,000 ms; with a
    // fixed delay other than 0 the previous event gets that delay; with no delays nothing
    // changes.
    void Add(int type, int virtualKey, CString name, int elapsedMs);

    const std::vector<MacroEvent>& Events() const { return events_; }
    std::vector<MacroEvent> TakeEvents() { return std::move(events_); }

private:
    int delayType_;
    int fixedDelayMs_;
    std::vector<MacroEvent> events_;
};

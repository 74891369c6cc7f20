/*
 * Builds a macro's event list while it is recorded. Each Add first settles the last event's delay
 * according to the delay type, then appends the new event, indexed by its position in the list.
 */
#include "macros/macro_recording.h"

#include "macros/macro_limits.h"

MacroRecording::MacroRecording(int delayType, int fixedDelayMs, std::vector<MacroEvent> events)
    : delayType_(delayType), fixedDelayMs_(fixedDelayMs), events_(std::move(events)) {}

void MacroRecording::Add(int type, int virtualKey, CString name, int elapsedMs) {
    if (!events_.empty()) {
        int& delay = events_.back().delay_time;
        // An elapsed time of 0, as for the first event of a recording, leaves the last delay of
        // the macro's earlier events as it was.
        if (delayType_ == kDelayRecorded && elapsedMs != 0) {
            delay = ClampMacroDelay(elapsedMs);
        } else if (delayType_ == kDelayFixed && fixedDelayMs_ != 0) {
            delay = ClampMacroDelay(fixedDelayMs_);
        }
    }
    MacroEvent event;
    event.type = type;
    event.record_index = static_cast<int>(events_.size());
    event.desc = std::move(name);
    event.value = virtualKey;
    events_.push_back(std::move(event));
}

// Playing a macro on the PC: the injections of one pass over its events with the pause after
// each, and how often the pass is played. The software key functions carry the plan out with
// their stop flag, which they test after every step.
#pragma once

#include <span>
#include <vector>

#include "keys/injected_input.h"
#include "storage/device_database.h"
#include "storage/macro_record.h"

// Every event is followed by at least this pause.
inline constexpr int kMinMacroStepWaitMs = 5;
// Passes of a macro that repeats until it is stopped.
inline constexpr int kPlayUntilStopped = -1;

struct MacroStep {
    // Page kNone for an event whose key has no key code: only its pause is kept.
    InjectedInput input;
    int waitMs = 0;

    bool operator==(const MacroStep&) const = default;
};

struct MacroPlaybackPlan {
    // The macro's loop type, the current macro mode while it plays.
    int loopType = 0;
    // play_times for loop type 0 (none below 1), kPlayUntilStopped for 16 and 32. Any other
    // loop type plays play_times times too. A macro without events plays no pass.
    int passes = 0;
    std::vector<MacroStep> pass;
};

// One step per event: its virtual key turned into a key code, a media code as its consumer
// usage (down for a press, up otherwise), any other code as a keyboard usage (down for a press,
// up for any other type); then the event's delay, from 5 to 31,000 ms.
std::vector<MacroStep> MacroPassSteps(std::span<const MacroEvent> events);

MacroPlaybackPlan PlanMacroPlayback(const MacroRecord& macro, std::span<const MacroEvent> events);
// Reads the macro and its events. False when there is no such macro: nothing is played.
bool PlanMacroPlayback(DeviceDatabase& database, int macroId, MacroPlaybackPlan& plan);

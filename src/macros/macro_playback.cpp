/*
 * Turns a stored macro into a playback plan. MacroPassSteps maps each event to an injection and a
 * pause. PlanMacroPlayback takes the number of passes from the loop type and play count. The
 * database overload loads the macro first.
 */
#include "macros/macro_playback.h"

#include <algorithm>

#include "device/protocol/key_code_tables.h"
#include "keys/key_function_plan.h"
#include "macros/macro.h"
#include "macros/macro_limits.h"

std::vector<MacroStep> MacroPassSteps(std::span<const MacroEvent> events) {
    std::vector<MacroStep> steps;
    steps.reserve(events.size());
    for (const MacroEvent& event : events) {
        MacroStep step;
        if (const int code = VirtualKeyToKeyCode(event.value); code != 0) {
            step.input = KeyCodeInput(code, event.type == kMacroKeyPress);
        }
        // The delay is clamped to 0..31,000 ms and then raised to at least 5 ms. For example, a
        // delay of 0 waits 5 ms and a delay of 40,000 waits 31,000.
        step.waitMs = std::max(ClampMacroDelay(event.delay_time), kMinMacroStepWaitMs);
        steps.push_back(step);
    }
    return steps;
}

MacroPlaybackPlan PlanMacroPlayback(const MacroRecord& macro, std::span<const MacroEvent> events) {
    MacroPlaybackPlan plan;
    plan.loopType = macro.loop_type;
    if (macro.loop_type == kLoopWhileHeld || macro.loop_type == kLoopUntilPressedAgain) {
        plan.passes = kPlayUntilStopped;
    } else {
        // A negative play count gives 0 passes.
        plan.passes = std::max(macro.play_times, 0);
    }
    plan.pass = MacroPassSteps(events);
    // Repeating nothing until stopped would only spin.
    if (plan.pass.empty()) {
        plan.passes = 0;
    }
    return plan;
}

bool PlanMacroPlayback(DeviceDatabase& database, int macroId, MacroPlaybackPlan& plan) {
    Macro macro;
    if (!LoadMacro(database, macroId, macro)) {
        return false;
    }
    plan = PlanMacroPlayback(macro.record, macro.events);
    return true;
}

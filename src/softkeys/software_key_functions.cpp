/*
 * Carries out, on the monitor thread, the functions of the keys the filter takes.
 * ApplySoftwareKeys fills the key-to-assignment map under mapLock_ and hands the same keys to the
 * filter. OnKeyEvent looks each reported key up and runs the plan that PlanKeyFunction makes of
 * it. Macros do not play here: StartMacro queues one and calls the queued handler, and the worker
 * then calls PlayQueuedMacro. queueLock_ guards the queue, playing_ and the pending flags, while
 * the atomics macroMode_ and stop_ carry stop requests from the monitor thread into a playing
 * macro.
 */
#include "softkeys/software_key_functions.h"

#include <vector>

#include "keys/key_function_plan.h"
#include "lumoui/win/win_api.h"
#include "macros/macro_limits.h"
#include "macros/macro_playback.h"

SoftwareKeyFunctions::SoftwareKeyFunctions(VHidev& device, HidUsbFilter& filter,
                                           std::shared_ptr<Sleeper> sleeper)
    : device_(device), filter_(filter), sleeper_(std::move(sleeper)) {
    // Registered with this object as owner, so a second callback for it is never added; the answer
    // 1 ends the filter's search for other callbacks.
    filter_.AddCallback(this, [this](int, int keyCode, bool pressed) {
        OnKeyEvent(keyCode, pressed);
        return 1;
    });
}

SoftwareKeyFunctions::~SoftwareKeyFunctions() {
    // The filter calls back into this object: it must not hold the keyboards any longer.
    filter_.ShutdownFilter();
}

void SoftwareKeyFunctions::SetMainWindow(HWND window) {
    mainWindow_.store(window);
}

void SoftwareKeyFunctions::SetMacroQueuedHandler(std::function<void()> handler) {
    std::lock_guard guard(queueLock_);
    macroQueued_ = std::move(handler);
}

bool SoftwareKeyFunctions::ApplySoftwareKeys(DeviceDatabase& database, int profile, int layer) {
    std::vector<KeyAssignment> assignments;
    database.ListKeyAssignments(profile, layer, assignments);
    return ApplySoftwareKeys(assignments);
}

bool SoftwareKeyFunctions::ApplySoftwareKeys(std::span<const KeyAssignment> assignments) {
    // Input injected under the old assignments is let go first, so a key held through the device
    // cannot stay down once its assignment is gone.
    device_.Open();
    device_.ReleaseAll();
    std::vector<int> keyCodes;
    keyCodes.reserve(assignments.size());
    {
        std::lock_guard guard(mapLock_);
        assignments_.clear();
        for (const KeyAssignment& assignment : assignments) {
            // Only the first assignment of a key code counts: with two assignments for key 30, the
            // second is left out of both the map and the table, so each code is listed once.
            if (assignments_.emplace(assignment.key_code, assignment).second) {
                keyCodes.push_back(assignment.key_code);
            }
        }
    }
    return filter_.SetKeyTable(BuildKeyTable(keyCodes));
}

void SoftwareKeyFunctions::OnKeyEvent(int keyCode, bool pressed) {
    // A second press stops a macro that plays until its key is pressed again.
    if (pressed) {
        // Any table key's press does this, before the lookup; the exchange also resets the mode to
        // 0, so only the first press after such a macro started sets the stop flag.
        int playing = kLoopUntilPressedAgain;
        if (macroMode_.compare_exchange_strong(playing, 0)) {
            stop_.store(true);
        }
    }
    // Copied under mapLock_ because ApplySoftwareKeys may replace the map meanwhile; a key no
    // longer in the map does nothing.
    KeyAssignment assignment;
    {
        std::lock_guard guard(mapLock_);
        const auto it = assignments_.find(keyCode);
        if (it == assignments_.end()) {
            return;
        }
        assignment = it->second;
    }
    const KeyFunctionPlan plan = PlanKeyFunction(assignment, pressed);
    switch (plan.action) {
        case KeyAction::kInject:
            // The injected key follows the physical one: it stays down while that is held.
            device_.Open();
            device_.Inject(plan.input);
            break;
        case KeyAction::kPlayShortcut:
            device_.Open();
            device_.PlayShortcut(plan.value);
            device_.ReleaseAll();
            break;
        case KeyAction::kStartMacro:
            StartMacro(plan.value);
            break;
        case KeyAction::kReleaseMacroKey:
            ReleaseMacroKey();
            break;
        case KeyAction::kPostToMainWindow:
            if (const HWND window = mainWindow_.load()) {
                PostMessageW(window, kKeyFunctionMessage, 0, plan.value);
            }
            break;
        case KeyAction::kNothing:
            break;
    }
}

void SoftwareKeyFunctions::StartMacro(int macroId) {
    std::function<void()> notify;
    {
        std::lock_guard guard(queueLock_);
        // The queue holds at most one macro. A press while it waits to start is kept for PlayMacro
        // to check; a press while it plays changes nothing here.
        if (!queue_.empty()) {
            // Only one macro at a time; a press before it starts counts against it.
            if (!playing_) {
                pendingPress_ = true;
            }
            return;
        }
        queue_.push_back(macroId);
        pendingRelease_ = false;
        pendingPress_ = false;
        notify = macroQueued_;
    }
    // Called outside queueLock_, so the handler may call HasQueuedMacro, which takes that
    // non-recursive lock, without deadlocking.
    if (notify) {
        notify();
    }
}

void SoftwareKeyFunctions::ReleaseMacroKey() {
    std::lock_guard guard(queueLock_);
    if (macroMode_.load() == kLoopWhileHeld) {
        stop_.store(true);
    } else if (!queue_.empty() && !playing_) {
        pendingRelease_ = true;
    }
}

bool SoftwareKeyFunctions::HasQueuedMacro() const {
    std::lock_guard guard(queueLock_);
    return !queue_.empty();
}

bool SoftwareKeyFunctions::PlayQueuedMacro(DeviceDatabase& database) {
    int macroId = 0;
    {
        std::lock_guard guard(queueLock_);
        if (queue_.empty()) {
            return false;
        }
        macroId = queue_.front();
        playing_ = true;
    }
    PlayMacro(database, macroId);
    std::lock_guard guard(queueLock_);
    queue_.pop_front();
    playing_ = false;
    pendingRelease_ = false;
    pendingPress_ = false;
    return true;
}

void SoftwareKeyFunctions::PlayMacro(DeviceDatabase& database, int macroId) {
    MacroPlaybackPlan plan;
    if (device_.Open()) {
        device_.ReleaseAll();
        if (PlanMacroPlayback(database, macroId, plan)) {
            std::lock_guard guard(queueLock_);
            // Mode and pending flags are read under the same lock that StartMacro and
            // ReleaseMacroKey use, so a quick tap whose release or second press came before
            // playback began stops it at once.
            macroMode_.store(plan.loopType);
            if ((plan.loopType == kLoopWhileHeld && pendingRelease_) ||
                (plan.loopType == kLoopUntilPressedAgain && pendingPress_)) {
                stop_.store(true);
            }
        } else {
            plan.passes = 0;
        }
    }
    // A stoppable pass breaks after a step's wait once stop_ is set; each pass ends with
    // ReleaseAll, so nothing stays down between passes or after a stop.
    const auto playPass = [&](bool stoppable) {
        for (const MacroStep& step : plan.pass) {
            if (step.input.page != InputPage::kNone) {
                device_.Inject(step.input);
            }
            sleeper_->Sleep(std::chrono::milliseconds(step.waitMs));
            if (stoppable && stop_.load()) {
                break;
            }
        }
        device_.ReleaseAll();
    };
    if (plan.passes == kPlayUntilStopped) {
        // The flag is tested after every event, so a macro stopped before it began still
        // plays its first event.
        do {
            playPass(true);
        } while (!stop_.load());
    } else {
        for (int pass = 0; pass < plan.passes; ++pass) {
            playPass(false);
        }
    }
    stop_.store(false);
    macroMode_.store(0);
}

void SoftwareKeyFunctions::ReleaseAndStop() {
    {
        std::lock_guard guard(queueLock_);
        if (playing_) {
            stop_.store(true);
        }
    }
    // The empty table ends the filter's grab before the device's input is let go.
    filter_.SetKeyTable(KeyTable{});
    device_.Open();
    device_.ReleaseAll();
}

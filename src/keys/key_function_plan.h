// What a reassigned key does on the PC when it is pressed or released: the plan that the
// software key functions carry out through the virtual input device, the macro player and the
// main window. The keyboard's own share (its key table, macro and function slots) is written by
// the configuration commands.
#pragma once

#include "keys/injected_input.h"
#include "storage/key_assignment.h"

// The message that asks the main window to carry out a function with a text parameter
// (types 8 to 11), with the parameter's id as its last parameter.
inline constexpr unsigned kKeyFunctionMessage = 0x0400 + 68;

enum class KeyAction {
    kNothing,
    // Inject `input` now: a remapped key or mouse button follows the physical key, a media
    // usage goes down on press and up on release.
    kInject,
    // Play Windows function `value` (its fixed sequence, FixedShortcutEvents), then release
    // everything.
    kPlayShortcut,
    // Start macro `value` unless one is queued already.
    kStartMacro,
    // The key of macro `value` went up: a macro that plays while its key is held stops.
    kReleaseMacroKey,
    // Post kKeyFunctionMessage with parameter id `value` to the main window.
    kPostToMainWindow,
};

struct KeyFunctionPlan {
    KeyAction action = KeyAction::kNothing;
    InjectedInput input;
    int value = 0;

    bool operator==(const KeyFunctionPlan&) const = default;
};

// The plan for a press (`pressed`) or release of a key with `assignment`. Types 1, 6 and 12
// and unknown values do nothing on the PC; shortcuts, macros and the functions of types 8 to 11
// act on the press only.
KeyFunctionPlan PlanKeyFunction(const KeyAssignment& assignment, bool pressed);

// The injection that plays a key code: 232 to 249 as their consumer usage, any other code as
// a keyboard usage (its low byte).
InjectedInput KeyCodeInput(int keyCode, bool pressed);

// The bit of a mouse button value in the button byte, or -1.
int MouseButtonBit(int value);

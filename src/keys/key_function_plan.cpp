/*
 * Turns a key's assignment and one press or release into a single plan: an input to inject, a
 * request for the macro player or main window, or nothing. KeyCodeInput picks the consumer or
 * keyboard page, and MouseButtonBit maps stored button values to bits. PlanKeyFunction dispatches
 * on the type: injections and macros plan both edges, while the other acting types plan the press
 * only.
 */
#include "keys/key_function_plan.h"

#include "keys/key_functions.h"

namespace {

// From this code up, a key value is injected only when FindMediaFunction knows it: 240 plays its
// consumer usage, while 250 or 600 plans nothing.
constexpr int kFirstMediaCode = 232;

KeyFunctionPlan Inject(InjectedInput input) {
    return {KeyAction::kInject, input, 0};
}

KeyFunctionPlan Act(KeyAction action, int value) {
    return {action, {}, value};
}

}  // namespace

InjectedInput KeyCodeInput(int keyCode, bool pressed) {
    if (const MediaFunction* media = FindMediaFunction(keyCode)) {
        return {InputPage::kConsumer, media->consumerUsage, pressed};
    }
    return {InputPage::kKeyboard, keyCode & 0xFF, pressed};
}

// Stored values are not bit numbers: 3 gives bit 1 and 2 gives bit 2, 8 gives bit 3 and 7 gives
// bit 4. Values such as 0 or 4 give -1, and PlanKeyFunction then plans nothing.
int MouseButtonBit(int value) {
    switch (value) {
        case 1:
            return 0;
        case 2:
            return 2;
        case 3:
            return 1;
        case 7:
            return 4;
        case 8:
            return 3;
        default:
            return -1;
    }
}

KeyFunctionPlan PlanKeyFunction(const KeyAssignment& assignment, bool pressed) {
    const int value = assignment.macro_value;
    switch (assignment.macro_type) {
        case kKeyFunctionType:
            // Codes between the media codes and the high picker codes have no usage to send.
            if (value > 0 && (value < kFirstMediaCode || FindMediaFunction(value) != nullptr)) {
                return Inject(KeyCodeInput(value, pressed));
            }
            return {};
        case kMouseFunctionType:
            if (const int bit = MouseButtonBit(value); bit >= 0) {
                return Inject({InputPage::kMouse, bit, pressed});
            }
            return {};
        case kShortcutFunctionType:
            return pressed ? Act(KeyAction::kPlayShortcut, value) : KeyFunctionPlan();
        case kMacroFunctionType:
            return Act(pressed ? KeyAction::kStartMacro : KeyAction::kReleaseMacroKey, value);
        case kProgramFunctionType:
        case kWebPageFunctionType:
        case kTypeTextFunctionType:
        case kSwitchProfileFunctionType:
            return pressed ? Act(KeyAction::kPostToMainWindow, value) : KeyFunctionPlan();
        default:
            return {};
    }
}

/*
 * Checks and trims a key assignment read from a profile file: the layer and key are checked
 * against the layout's keys, then the function type decides which values must be in range and
 * which are zeroed. NormalizeImportedAssignment runs the key check first, so values are only
 * changed for an importable key.
 */
#include "profiles/imported_assignment.h"

#include "device/protocol/key_code_tables.h"
#include "keys/key_functions.h"

namespace {

constexpr int kMaxKeyCode = 255;
constexpr int kFirstKeyFunctionCode = 4;
constexpr int kLastMediaCode = 249;
constexpr int kModifierBits = 0x0F;

// The values that name a function of types 5, 6 and 7: mouse buttons (left, middle, right,
// fifth, fourth), media functions by number, Windows functions.
bool IsMouseButton(int value) {
    return value == 1 || value == 2 || value == 3 || value == 7 || value == 8;
}
bool IsMediaNumber(int value) {
    return value >= 1 && value <= 7;
}
bool IsWindowsFunction(int value) {
    return value >= 1 && value <= 15;
}

bool IsImportableKey(int keyCode, const KeyPositionMap& layoutKeys) {
    if (keyCode < 1 || keyCode > kMaxKeyCode || keyCode == kFnKeyCode) {
        return false;
    }
    // An empty map accepts every code from 1 to 255.
    return layoutKeys.Empty() || layoutKeys.Contains(keyCode);
}

// Whether the value is in range for the type; values the type does not use are cleared.
bool NormalizeValues(KeyAssignment& a) {
    // Clears the second and third values and passes the verdict through; the values are cleared
    // even when the verdict is false.
    const auto only = [&](bool valid) {
        a.macro_value2 = 0;
        a.macro_value3 = 0;
        return valid;
    };
    switch (a.macro_type) {
        case kDisabledFunctionType:
            a.macro_value = 1;
            return only(true);
        case kKeyFunctionType:
            // Only the low four modifier bits stay: 0x1F becomes 0x0F.
            a.macro_value2 &= kModifierBits;
            a.macro_value3 = 0;
            return a.macro_value >= kFirstKeyFunctionCode && a.macro_value <= kLastMediaCode;
        case kMacroFunctionType:
        case kProgramFunctionType:
        case kWebPageFunctionType:
        case kTypeTextFunctionType:
        case kSwitchProfileFunctionType:
            return only(a.macro_value > 0);
        case kMouseFunctionType:
            return only(IsMouseButton(a.macro_value));
        case kMultimediaFunctionType:
            return only(IsMediaNumber(a.macro_value));
        case kShortcutFunctionType:
            return only(IsWindowsFunction(a.macro_value));
        case kHighCodeFunctionType:
            return a.macro_value >= kFirstHighPickerCode;
        // An unknown type refuses the assignment without touching its values.
        default:
            return false;
    }
}

}  // namespace

bool NormalizeImportedAssignment(KeyAssignment& assignment, const KeyPositionMap& layoutKeys) {
    if ((assignment.fn_layer != 0 && assignment.fn_layer != 1) ||
        !IsImportableKey(assignment.key_code, layoutKeys)) {
        return false;
    }
    return NormalizeValues(assignment);
}

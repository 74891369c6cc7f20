/*
 * Decides whether a key may be given a function and maps a refusal to its message box texts. A
 * missing key, the Fn key or a key the layout lacks is refused first. Otherwise the layer's stored
 * assignments are listed and those of counted types are tallied against the limit.
 */
#include "keys/assignment_limits.h"

#include <algorithm>
#include <vector>

#include "device/protocol/key_code_tables.h"

RefusalMessage RefusalMessageOf(AssignmentRefusal refusal) {
    switch (refusal) {
        case AssignmentRefusal::kNoKey:
            return {365, 366};
        case AssignmentRefusal::kTooMany:
            return {371, 372};
        // kNone lands here and yields the zero pair.
        default:
            return {};
    }
}

bool IsCountedFunctionType(int type) {
    return type == kDisabledFunctionType || type == kKeyFunctionType ||
           type == kMacroFunctionType || type == kShortcutFunctionType ||
           type == kHighCodeFunctionType;
}

int CountLimitedAssignments(DeviceDatabase& database, int profile, int fnLayer) {
    std::vector<KeyAssignment> assignments;
    database.ListKeyAssignments(profile, fnLayer, assignments);
    return static_cast<int>(
        std::count_if(assignments.begin(), assignments.end(), [](const KeyAssignment& assignment) {
            return IsCountedFunctionType(assignment.macro_type);
        }));
}

AssignmentRefusal ValidateAssignment(DeviceDatabase& database, const KeyPositionMap& positions,
                                     int profile, int fnLayer, int keyCode) {
    // Key 0 is the no-selection case; Contains rejects a code the layout has no position for.
    if (keyCode == 0 || keyCode == kFnKeyCode || !positions.Contains(keyCode)) {
        return AssignmentRefusal::kNoKey;
    }
    return CheckAfterDisabling(database, profile, fnLayer);
}

AssignmentRefusal CheckAfterDisabling(DeviceDatabase& database, int profile, int fnLayer) {
    // With 63 counted assignments the check passes; at 64 it refuses.
    return CountLimitedAssignments(database, profile, fnLayer) >= kMaxCountedAssignments
               ? AssignmentRefusal::kTooMany
               : AssignmentRefusal::kNone;
}

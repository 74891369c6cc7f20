// The checks made before a key is given a function on the key page: the Fn key and keys the
// keyboard does not have cannot be reassigned, and a layer holds at most 64 assignments of
// the types the keyboard itself carries out.
#pragma once

#include "device/protocol/key_position_map.h"
#include "storage/device_database.h"

inline constexpr int kMaxCountedAssignments = 64;

enum class AssignmentRefusal {
    kNone,
    // No key selected, the Fn key, or a key the layout does not have: text 365, caption 366.
    kNoKey,
    // The layer holds 64 or more counted assignments: text 371, caption 372.
    kTooMany,
};

// The message box texts of a refusal; both 0 for kNone.
struct RefusalMessage {
    int text = 0;
    int caption = 0;
};
RefusalMessage RefusalMessageOf(AssignmentRefusal refusal);

// Types 1, 2, 3, 7 and 12 count against the limit.
bool IsCountedFunctionType(int type);
// The counted assignments of a profile's layer.
int CountLimitedAssignments(DeviceDatabase& database, int profile, int fnLayer);

// Before a function from the picker is assigned to `keyCode` (0: no key selected) and before
// the macro or Windows-function dialog opens. The key's own assignment is counted too, so a
// full layer refuses also a key that is already assigned.
AssignmentRefusal ValidateAssignment(DeviceDatabase& database, const KeyPositionMap& positions,
                                     int profile, int fnLayer, int keyCode);

// After a key was disabled (which is stored first): kTooMany when the layer now holds 64 or
// more counted assignments. The key stays disabled.
AssignmentRefusal CheckAfterDisabling(DeviceDatabase& database, int profile, int fnLayer);

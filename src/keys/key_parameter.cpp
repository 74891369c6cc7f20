#include "keys/key_parameter.h"

#include "storage/key_assignment.h"

std::optional<KeyParameter> FindKeyParameter(DeviceDatabase& database, int id) {
    KeyParameter found;
    // The read leaves the type 0 when there is no row.
    if (!database.GetKeyParameter(id, found.description, found.parameter, found.type) ||
        found.type < kProgramFunctionType || found.type > kSwitchProfileFunctionType) {
        return std::nullopt;
    }
    return found;
}

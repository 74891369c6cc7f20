// The text parameter of a key function of types 8 to 11 (a program, a web address, a text, a
// profile), kept in t_key_otherdata under the id that the assignment's macro_value names.
#pragma once

#include <optional>

#include "lumoui/base/cstring.h"
#include "storage/device_database.h"

struct KeyParameter {
    CString description;
    CString parameter;
    int type = 0;  // 8 to 11, as the function

    bool operator==(const KeyParameter&) const = default;
};

// The parameter with id `id`; none when this database holds no parameter row of types 8 to 11
// under that id. A key imported from another database may name such a missing row: the
// press of that key then does nothing.
std::optional<KeyParameter> FindKeyParameter(DeviceDatabase& database, int id);

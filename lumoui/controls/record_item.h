// One row of the macro event list: the key name, press or release, the key code and the
// delay after the event. The program reads rows through CRecordList::GetRecordItems; they stay
// owned by the list.
#pragma once

#include <cstdint>

#include "lumoui/base/cstring.h"
#include "lumoui/base/geometry.h"

namespace LumoUI {

struct RecordItem {
    static constexpr int32_t kKeyDown = 2;
    static constexpr int32_t kKeyUp = 3;

    CString text;       // key name, first column
    int32_t type = 0;   // 2 key down, 3 key up; any other value shows an empty second column
    int32_t code = 0;   // the event's key code, not shown
    int32_t delay = 0;  // milliseconds, third column, editable in place
    CRect rect;         // the row in the list's cache, refreshed when drawn; empty until then
};

}  // namespace LumoUI

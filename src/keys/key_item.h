// One key of a layout: what the keyboard pictures show for it and where the per-key tables
// and the key grid keep it.
#pragma once

#include "lumoui/base/cstring.h"
#include "lumoui/base/geometry.h"

struct KeyItem {
    int code = 0;  // the key code, 1 to 254
    CString name;
    CString description;
    CString icon;
    // The index of every per-key device table, 0 to 109.
    int keyIndex = 0;
    // Read from the file, not used: the light tables are indexed by keyIndex too.
    int lightIndex = 0;
    // The key's cell in the key grid; -1 when its place lies outside the grid.
    int row = -1;
    int column = -1;
    // The key's area on the keyboard picture.
    CRect rect;

    bool operator==(const KeyItem&) const = default;
};

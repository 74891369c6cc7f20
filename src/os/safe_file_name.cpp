/*
 * Turns a name into one file name component: separators and control characters become underscores.
 */
#include "os/safe_file_name.h"

#include <algorithm>

CString SafeFileNameComponent(const CString& name) {
    CString safe = name;
    for (wchar_t& ch : safe) {
        if (ch == L'/' || ch == L'\\' || ch < 0x20 || ch == 0x7F) {
            ch = L'_';
        }
    }
    // A name of dots only becomes underscores, so "." becomes "_" and ".." becomes "__"; an empty
    // name stays empty.
    if (!safe.empty() &&
        std::all_of(safe.begin(), safe.end(), [](wchar_t ch) { return ch == L'.'; })) {
        std::fill(safe.begin(), safe.end(), L'_');
    }
    return safe;
}

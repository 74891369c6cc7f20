// Comparing texts the way file systems and desktops without case do: letter by letter, each
// lowered in the current locale.
#pragma once

#include <cwctype>
#include <string_view>

inline bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) {
            return false;
        }
    }
    return true;
}

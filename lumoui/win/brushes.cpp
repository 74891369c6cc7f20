// Solid brushes: a table of colours under handles that are never reused.
#include <mutex>
#include <unordered_map>

#include "lumoui/win/win_api.h"

namespace {

// One mutex guards the map. next only grows, by 4 per brush, so a deleted handle's value is not
// handed out again.
struct BrushTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, COLORREF> colors;
    uintptr_t next = 0x30010;
};

BrushTable& Brushes() {
    static BrushTable table;
    return table;
}

}  // namespace

HBRUSH CreateSolidBrush(COLORREF color) {
    BrushTable& table = Brushes();
    std::lock_guard guard(table.lock);
    const uintptr_t handle = table.next;
    table.next += 4;
    // The top byte is dropped, keeping only the red, green and blue bytes.
    table.colors.emplace(handle, color & 0x00FFFFFF);
    return reinterpret_cast<HBRUSH>(handle);
}

BOOL DeleteObject(HBRUSH brush) {
    BrushTable& table = Brushes();
    std::lock_guard guard(table.lock);
    // An unknown or already deleted handle gives FALSE.
    return table.colors.erase(reinterpret_cast<uintptr_t>(brush)) != 0 ? TRUE : FALSE;
}

BOOL GetBrushColor(HBRUSH brush, COLORREF* color) {
    BrushTable& table = Brushes();
    std::lock_guard guard(table.lock);
    const auto it = table.colors.find(reinterpret_cast<uintptr_t>(brush));
    if (it == table.colors.end()) {
        return FALSE;
    }
    // A null color still reports whether the brush exists.
    if (color != nullptr) {
        *color = it->second;
    }
    return TRUE;
}

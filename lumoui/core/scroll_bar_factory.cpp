/*
 * Holds at most one maker per scroll bar kind in a process-wide table under a mutex; the first
 * registration of a kind stays and later ones are refused. MakeScrollBar reads the maker under the
 * lock and calls it after releasing it, falling back to a plain MScroll when none is registered.
 */
#include "lumoui/core/scroll_bar_factory.h"

#include <mutex>

namespace LumoUI {

namespace {

struct Makers {
    std::mutex lock;
    ScrollBarMaker vertical = nullptr;
    ScrollBarMaker horizontal = nullptr;
};

// Made on first use: registrations run while the library's static objects are built.
Makers& TheMakers() {
    static Makers makers;
    return makers;
}

}  // namespace

bool RegisterScrollBar(ScrollBarKind kind, ScrollBarMaker make) {
    if (make == nullptr) {
        return false;
    }
    Makers& m = TheMakers();
    std::lock_guard guard(m.lock);
    // Any kind other than kVertical fills the horizontal slot.
    ScrollBarMaker& slot = kind == ScrollBarKind::kVertical ? m.vertical : m.horizontal;
    if (slot != nullptr) {
        return false;
    }
    slot = make;
    return true;
}

std::unique_ptr<MScroll> MakeScrollBar(ScrollBarKind kind, MObject* parent, UINT id, CRect rect,
                                       int visible) {
    ScrollBarMaker make = nullptr;
    {
        Makers& m = TheMakers();
        std::lock_guard guard(m.lock);
        make = kind == ScrollBarKind::kVertical ? m.vertical : m.horizontal;
    }
    if (make != nullptr) {
        return make(parent, id, rect, visible);
    }
    return std::make_unique<MScroll>(parent, id, rect, visible);
}

}  // namespace LumoUI

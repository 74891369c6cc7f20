// Dead keys and compose sequences on X11: the keysyms of key presses are fed through
// xkbcommon's compose table of the user's locale (falling back to en_US.UTF-8), so that a dead
// circumflex followed by e types ê.
#pragma once

#include <memory>

#include "lumoui/base/lumoui_export.h"

struct xkb_context;
struct xkb_compose_table;
struct xkb_compose_state;

namespace LumoUI {

class LUMOUI_API X11Compose {
public:
    // The table of `locale`; none given: the locale of the environment (LC_ALL, LC_CTYPE,
    // LANG). Without any table keys type what they type by themselves.
    explicit X11Compose(const char* locale = nullptr);
    ~X11Compose();
    X11Compose(const X11Compose&) = delete;
    X11Compose& operator=(const X11Compose&) = delete;

    bool HasTable() const { return state_ != nullptr; }

    // A key press with `keysym`, which types `typed` by itself: the character to type. 0
    // while a sequence is under way (a dead key) and when one did not match; a key that
    // ends a sequence types its composed character.
    wchar_t Feed(unsigned long keysym, wchar_t typed);
    // Forgets a sequence under way (the focus moved).
    void Reset();

private:
    xkb_context* context_ = nullptr;
    xkb_compose_table* table_ = nullptr;
    xkb_compose_state* state_ = nullptr;
};

}  // namespace LumoUI

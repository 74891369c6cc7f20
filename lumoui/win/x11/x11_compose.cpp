/*
 * Turns key presses into typed characters through xkbcommon's compose state: Feed passes each
 * keysym through the state machine and returns the key's own character, 0 while a sequence is
 * pending or after one is cancelled, or the composed character when one completes. Without a
 * context or table state_ stays null and every key types itself.
 */
#include "lumoui/win/x11/x11_compose.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <string>

#include "lumoui/base/cstring.h"

namespace LumoUI {

namespace {

std::string EnvironmentLocale() {
    // The first non-empty variable of these wins; with none set the C locale is used.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != 0) {
            return value;
        }
    }
    return "C";
}

}  // namespace

X11Compose::X11Compose(const char* locale) {
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (context_ == nullptr) {
        return;
    }
    const std::string wanted = locale != nullptr ? locale : EnvironmentLocale();
    table_ =
        xkb_compose_table_new_from_locale(context_, wanted.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (table_ == nullptr) {
        // A locale whose table cannot be loaded still gets the en_US.UTF-8 sequences.
        table_ = xkb_compose_table_new_from_locale(context_, "en_US.UTF-8",
                                                   XKB_COMPOSE_COMPILE_NO_FLAGS);
    }
    if (table_ != nullptr) {
        state_ = xkb_compose_state_new(table_, XKB_COMPOSE_STATE_NO_FLAGS);
    }
}

X11Compose::~X11Compose() {
    xkb_compose_state_unref(state_);
    xkb_compose_table_unref(table_);
    xkb_context_unref(context_);
}

wchar_t X11Compose::Feed(unsigned long keysym, wchar_t typed) {
    if (state_ == nullptr || xkb_compose_state_feed(state_, static_cast<xkb_keysym_t>(keysym)) ==
                                 XKB_COMPOSE_FEED_IGNORED) {
        return typed;  // modifiers and the like leave a sequence as it is
    }
    switch (xkb_compose_state_get_status(state_)) {
        case XKB_COMPOSE_COMPOSING:
            return 0;
        case XKB_COMPOSE_COMPOSED: {
            char utf8[64];
            const int length = xkb_compose_state_get_utf8(state_, utf8, sizeof utf8);
            wchar_t composed = 0;
            if (length > 0) {
                // A result that decodes to other than exactly one character gives 0 here, so the
                // keysym the sequence produced is converted instead, which yields 0 when that
                // keysym has no character.
                const CString text =
                    Utf8ToWide(std::string_view(utf8, static_cast<size_t>(length)));
                composed = text.size() == 1 ? text[0] : 0;
            }
            if (composed == 0) {
                composed = static_cast<wchar_t>(
                    xkb_keysym_to_utf32(xkb_compose_state_get_one_sym(state_)));
            }
            // Resetting lets the next key start a new sequence.
            xkb_compose_state_reset(state_);
            return composed;
        }
        case XKB_COMPOSE_CANCELLED:
            // A key that breaks a sequence types nothing, and the state is cleared for the next
            // one.
            xkb_compose_state_reset(state_);
            return 0;
        default:
            // With no sequence under way the key types what it types by itself.
            return typed;
    }
}

void X11Compose::Reset() {
    if (state_ != nullptr) {
        xkb_compose_state_reset(state_);
    }
}

}  // namespace LumoUI

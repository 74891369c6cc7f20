// Texts of a list's rows kept laid out: a list redraws the rows in view whenever it scrolls,
// and most of their texts repeat (key names, "Key Down", common delays), so each distinct text
// of a column is laid out once and drawn again at any row.
#pragma once

#include <unordered_map>

#include "lumoui/base/cstring.h"
#include "lumoui/base/lumoui_export.h"
#include "lumoui/gfx/font.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/gfx/string_format.h"
#include "lumoui/gfx/text_layout.h"

namespace LumoUI {

class LUMOUI_API RowTextCache {
public:
    // At most this many layouts are kept; past it the cache starts afresh.
    static constexpr size_t kCapacity = 512;

    // Draws `text` in `cell` (a column of a row at y = `top` in the row's own pixels: the
    // cell's Y is 0), laying it out only when this text, cell, font, format and text hint have
    // not been met since.
    void Draw(Graphics& graphics, const CString& text, const Font& font, const RectF& cell,
              const StringFormat& format, Color color, float top);
    void Clear();
    size_t Size() const { return layouts_.size(); }

private:
    struct Key {
        CString text;
        float x = 0;
        float width = 0;
        float height = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Settings {
        CString face;
        float size = 0;
        int style = 0;
        int flags = 0;
        int alignment = 0;
        int lineAlignment = 0;
        int trimming = 0;
        int hint = 0;
        bool operator==(const Settings&) const = default;
    };

    Settings settings_;
    std::unordered_map<Key, TextLayout, KeyHash> layouts_;
};

}  // namespace LumoUI

/*
 * Keeps laid-out texts of list cells, keyed by the text and the cell's x, width and height, for
 * one set of font, format and text hint. Draw lays a text out at y 0 the first time it is met,
 * then draws the stored layout shifted down to the row's top, so one layout serves every row that
 * shows that text.
 */
#include "lumoui/controls/row_text_cache.h"

#include <functional>

namespace LumoUI {

size_t RowTextCache::KeyHash::operator()(const Key& key) const {
    size_t hash = std::hash<CString>()(key.text);
    for (const float value : {key.x, key.width, key.height}) {
        hash = hash * 31 + std::hash<float>()(value);
    }
    return hash;
}

void RowTextCache::Draw(Graphics& graphics, const CString& text, const Font& font,
                        const RectF& cell, const StringFormat& format, Color color, float top) {
    if (text.empty() || !font.IsValid()) {
        return;
    }
    const Settings settings{font.GetFaceName(),    font.GetSize(),
                            font.GetStyle(),       format.GetFormatFlags(),
                            format.GetAlignment(), format.GetLineAlignment(),
                            format.GetTrimming(),  graphics.GetTextRenderingHint()};
    // A change in any setting, or reaching kCapacity entries, empties the whole map before the new
    // entry is added.
    if (!(settings == settings_) || layouts_.size() >= kCapacity) {
        layouts_.clear();
        settings_ = settings;
    }
    const Key key{text, cell.X, cell.Width, cell.Height};
    auto found = layouts_.find(key);
    if (found == layouts_.end() || !found->second.IsCurrent()) {
        const RectF place(cell.X, 0, cell.Width, cell.Height);
        found =
            layouts_.insert_or_assign(key, graphics.LayOutString(text, font, place, format)).first;
    }
    graphics.DrawTextLayout(found->second, color, PointF(0, top));
}

void RowTextCache::Clear() {
    layouts_.clear();
}

}  // namespace LumoUI

/*
 * Helpers that turn a control's font and alignment into drawing objects, and CachedText, which
 * keeps one text layout and one measured size. Each of the two is stored with a Key of everything
 * that shaped it. Get and Bounds build a fresh key on every call and redo the work only when it
 * differs from the stored one.
 */
#include "lumoui/controls/cached_text.h"

#include "lumoui/core/m_control_font.h"
#include "lumoui/core/m_render.h"

namespace LumoUI {

StringFormat MakeStringFormat(int flags, StringAlignment horizontal, StringAlignment vertical) {
    StringFormat format(flags);
    format.SetAlignment(horizontal);
    format.SetLineAlignment(vertical);
    return format;
}

Font ControlTextFont(MControlFont& control) {
    const FontFamily* family = control.GetFontFamily(control.GetTextFont().c_str());
    if (family == nullptr) {
        return Font();
    }
    // The control's font width is used as the em size.
    return Font(*family, static_cast<float>(control.GetFontWidth()), control.GetFontStyle());
}

CachedText::Key CachedText::MakeKey(const CString& text, const Font& font, const RectF& rect,
                                    const StringFormat& format, int hint) {
    Key key;
    key.text = text;
    // Face, size and style are read only from a valid font, so all invalid fonts give the same
    // key.
    key.font = font.IsValid();
    if (key.font) {
        key.face = font.GetFaceName();
        key.size = font.GetSize();
        key.style = font.GetStyle();
    }
    key.rect = rect;
    key.flags = format.GetFormatFlags();
    key.alignment = format.GetAlignment();
    key.lineAlignment = format.GetLineAlignment();
    key.trimming = format.GetTrimming();
    key.hint = hint;
    return key;
}

const TextLayout& CachedText::Get(Graphics& graphics, const CString& text, const Font& font,
                                  const RectF& rect, const StringFormat& format) {
    // The rendering hint is in the key because it changes how the same text is laid out.
    Key key = MakeKey(text, font, rect, format, graphics.GetTextRenderingHint());
    // IsCurrent catches fonts registered since the layout was made, which no key field records.
    if (!hasLayout_ || !(key == layoutKey_) || !layout_.IsCurrent()) {
        layout_ = graphics.LayOutString(text, font, rect, format);
        layoutKey_ = std::move(key);
        hasLayout_ = true;
    }
    return layout_;
}

CSize CachedText::Bounds(const CString& text, const Font& font, const StringFormat& format) {
    // An empty rectangle and hint 0 are used because the measured bounds depend on neither.
    Key key = MakeKey(text, font, RectF(), format, 0);
    if (!hasBounds_ || !(key == boundsKey_)) {
        bounds_ = MRender::GetTextBounds(font, format, text);
        boundsKey_ = std::move(key);
        hasBounds_ = true;
    }
    return bounds_;
}

void CachedText::Clear() {
    layout_ = TextLayout();
    // Clearing the flags forces both to be redone on the next call, whatever the stored keys hold.
    hasLayout_ = false;
    hasBounds_ = false;
}

}  // namespace LumoUI

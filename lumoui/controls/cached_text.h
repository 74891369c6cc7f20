// Text of a control kept laid out beside its cached image: a control that rebuilds its image
// with unchanged text draws the layout it kept instead of laying the text out again.
#pragma once

#include "lumoui/base/cstring.h"
#include "lumoui/base/lumoui_export.h"
#include "lumoui/gfx/font.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/gfx/string_format.h"
#include "lumoui/gfx/text_layout.h"
#include "lumoui/win/win_types.h"

namespace LumoUI {

class MControlFont;

// The single-line format of the controls: no wrapping, trailing spaces measured.
constexpr int kSingleLineFormat = StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces;
// The wrapping format of multi-line labels: no clipping, trailing spaces measured.
constexpr int kMultiLineFormat = StringFormatFlagsNoClip | StringFormatFlagsMeasureTrailingSpaces;

// A control's alignments as string alignments: horizontal 0 left, 1 centre, 2 right; vertical
// 0 top, 4 centre, 8 bottom (other values: left, top).
constexpr StringAlignment HorizontalAlignment(UINT align) {
    return align == 1 ? StringAlignmentCenter
                      : (align == 2 ? StringAlignmentFar : StringAlignmentNear);
}
constexpr StringAlignment VerticalAlignment(UINT align) {
    return align == 4 ? StringAlignmentCenter
                      : (align == 8 ? StringAlignmentFar : StringAlignmentNear);
}

LUMOUI_API StringFormat MakeStringFormat(int flags, StringAlignment horizontal,
                                         StringAlignment vertical);

// The font a control's text is drawn with: the toolkit-wide family at the control's size and
// style. Invalid (no text is drawn) when the family cannot be found.
LUMOUI_API Font ControlTextFont(MControlFont& control);

class LUMOUI_API CachedText {
public:
    // The layout of `text` in `rect`; laid out again only when the text, the font, the
    // rectangle, the format or the graphics' rendering hint changed, or fonts were
    // registered since.
    const TextLayout& Get(Graphics& graphics, const CString& text, const Font& font,
                          const RectF& rect, const StringFormat& format);
    // The text's bounds as MRender::GetTextBounds gives them, measured again only when the
    // text, the font or the format changed.
    CSize Bounds(const CString& text, const Font& font, const StringFormat& format);
    void Clear();

private:
    struct Key {
        CString text;
        CString face;
        float size = 0;
        int style = 0;
        bool font = false;
        RectF rect;
        int flags = 0;
        int alignment = 0;
        int lineAlignment = 0;
        int trimming = 0;
        int hint = 0;
        bool operator==(const Key&) const = default;
    };
    static Key MakeKey(const CString& text, const Font& font, const RectF& rect,
                       const StringFormat& format, int hint);

    Key layoutKey_;
    TextLayout layout_;
    bool hasLayout_ = false;
    Key boundsKey_;
    CSize bounds_;
    bool hasBounds_ = false;
};

}  // namespace LumoUI

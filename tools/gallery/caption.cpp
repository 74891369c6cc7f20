/*
 * Draws a caption's title on one line, centred vertically and cut with an ellipsis when too wide.
 * It uses the control's font face and style with the size and colour given at construction, and
 * paints into a memory DC that is then copied out.
 */
#include "caption.h"

#include "lumoui/gfx/graphics.h"

namespace gallery {

using namespace LumoUI;

Caption::Caption(MObject* parent, UINT id, CRect rect, const wchar_t* text, int size, Color color)
    : MControlFont(parent, id, rect, text, 1, 1, 0) {
    fontSize_ = size;
    textColor_ = color;
}

void Caption::DrawControl(HDC& dc, CRect) {
    // Text is drawn only when GetUpdate() is false and a memory DC begins, or nothing if the font
    // family is missing. CopyMemDC runs either way.
    if (!GetUpdate() && BeginMemDC(dc)) {
        const FontFamily* family = GetFontFamily(fontFace_.c_str());
        if (family != nullptr) {
            StringFormat format(StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces);
            format.SetLineAlignment(StringAlignmentCenter);
            format.SetTrimming(StringTrimmingEllipsisCharacter);
            Graphics graphics(MemDC());
            graphics.SetTextRenderingHint(renderingHint_);
            graphics.DrawString(title_, Font(*family, static_cast<float>(fontSize_), fontStyle_),
                                RectF(CRect(0, 0, rect_.Width(), rect_.Height())), format,
                                textColor_);
        }
    }
    CopyMemDC(dc);
}

}  // namespace gallery

// One line of text laid out once, for editing: where the caret stands before each character,
// which character a point falls on, and drawing the line exactly where it was measured.
#pragma once

#include <memory>
#include <vector>

#include "lumoui/base/colors.h"
#include "lumoui/base/cstring.h"
#include "lumoui/base/geometry.h"
#include "lumoui/base/lumoui_export.h"
#include "lumoui/gfx/device_context.h"
#include "lumoui/gfx/font.h"

namespace LumoUI {

class LUMOUI_API TextLine {
public:
    // Line breaks in `text` are laid out as spaces. An invalid font gives a line of width 0.
    TextLine(const Font& font, const CString& text);
    ~TextLine();
    TextLine(TextLine&&) noexcept;
    TextLine& operator=(TextLine&&) noexcept;

    int Length() const { return static_cast<int>(stops_.size()) - 1; }
    // The x of the caret before character `index` (clamped to 0 ... Length()).
    double CaretX(int index) const;
    // The caret position nearest to `x`.
    int IndexAtX(double x) const;
    double Width() const { return stops_.back(); }
    // The height of a line of the font, also for an empty text.
    int Height() const { return height_; }

    // Draws the line with its top-left at (x, y), limited to `clip` and the context's clip.
    void Draw(DeviceContext& dc, double x, double y, COLORREF color, const CRect& clip) const;

private:
    struct Layout;
    std::unique_ptr<Layout> layout_;
    std::vector<double> stops_;  // Length() + 1 caret positions
    int height_ = 0;
};

}  // namespace LumoUI

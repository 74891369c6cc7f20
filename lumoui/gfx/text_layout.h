// A string laid out once in its rectangle, to be drawn again and again without going through
// the text engine: what controls keep beside their cached images, so that rebuilding an image
// whose text did not change costs no new layout. Made and drawn by Graphics.
#pragma once

#include <cstdint>
#include <memory>

#include "lumoui/base/lumoui_export.h"
#include "lumoui/gfx/geometry_f.h"

namespace LumoUI {

namespace gfx {
struct LaidOutText;
}

class LUMOUI_API TextLayout {
public:
    TextLayout() = default;

    // Nothing to draw: no font, an empty text, or never laid out.
    bool IsEmpty() const;
    // The box its lines take, placed as they are drawn (what MeasureString gives).
    RectF GetBox() const { return box_; }
    // False once font files were registered after it was made: the faces it found may differ
    // from those a new layout would find.
    bool IsCurrent() const;

private:
    friend class Graphics;

    std::shared_ptr<const gfx::LaidOutText> text_;
    RectF layout_;  // the rectangle it was laid out in, which clips it when the format does
    RectF box_;
    unsigned generation_ = 0;
};

// How many strings the text engine has laid out in this process, for drawing, for measuring
// and for the layouts above.
LUMOUI_API uint64_t TextLayoutCount();

}  // namespace LumoUI

// A key's outline on the keyboard picture kept as coverage: how much of each pixel the
// rounded-rectangle line covers. It is drawn once per key rectangle and then blended in any
// colour, far cheaper than drawing the line again for every colour a streamed key takes.
#pragma once

#include <cstdint>
#include <vector>

#include "lumoui/base/colors.h"
#include "lumoui/base/geometry.h"
#include "lumoui/base/pixel_view.h"

namespace LumoUI {

class KeyOutline {
public:
    // The line of `width` pixels along `key` with the rounded corners of `corner` (as the
    // toolkit's rounded rectangles take it), in the coordinates of the image it is blended into.
    void Build(const CRect& key, int corner, float width);
    bool IsBuiltFor(const CRect& key) const { return built_ && key_ == key; }
    // Every pixel the line touches lies inside.
    const CRect& Bounds() const { return bounds_; }

    // Blends the opaque `color` over the pixels of `view` by their coverage. With `only` (one
    // byte per pixel of `view`, rows `view.width` apart), only the pixels marked non-zero.
    void Blend(const PixelView& view, ARGB color, const uint8_t* only = nullptr) const;

private:
    struct Pixel {
        int x;
        int y;
        uint32_t coverage;  // 1 to 255
    };

    CRect key_;
    CRect bounds_;
    bool built_ = false;
    std::vector<Pixel> pixels_;
};

}  // namespace LumoUI

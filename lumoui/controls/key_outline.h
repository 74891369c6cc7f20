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
    // toolkit's rounded rectangles take it), in the logical coordinates of the image it is
    // blended into, whose device pixels lie `scale` to a logical pixel.
    void Build(const CRect& key, int corner, float width, double scale = 1.0);
    bool IsBuiltFor(const CRect& key, double scale = 1.0) const {
        return built_ && key_ == key && scale_ == scale;
    }
    // Every pixel the line touches lies inside (logical pixels).
    const CRect& Bounds() const { return bounds_; }

    // Blends the opaque `color` over the device pixels of `view` by their coverage. With
    // `only` (one byte per device pixel of `view`, rows `view.width` apart), only the pixels
    // marked non-zero.
    void Blend(const PixelView& view, ARGB color, const uint8_t* only = nullptr) const;

private:
    struct Pixel {
        int x;
        int y;
        uint32_t coverage;  // 1 to 255
    };

    CRect key_;
    CRect bounds_;
    double scale_ = 1.0;
    bool built_ = false;
    std::vector<Pixel> pixels_;
};

}  // namespace LumoUI

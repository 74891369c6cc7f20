// Where a state of a control finds its picture in a state strip (frames of equal width side
// by side), and how the frame is drawn stretched as a nine-grid.
#pragma once

#include "lumoui/base/geometry.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/gfx/image.h"

namespace LumoUI {

// Frame `index` of a strip of `frame`-sized frames in `image`. A strip with fewer frames than
// the control has states lends its last frame to the missing ones; no image, or frames less
// than a pixel wide, give an empty rectangle (nothing is drawn).
inline CRect StripFrame(const Image* image, CSize frame, int index) {
    if (image == nullptr || frame.cx <= 0 || frame.cy <= 0) {
        return {};
    }
    const int frames = image->GetWidth() / frame.cx;
    if (frames < 1) {
        return {};
    }
    const int i = index < 0 ? 0 : (index >= frames ? frames - 1 : index);
    return {i * frame.cx, 0, (i + 1) * frame.cx, frame.cy};
}

class PaintManager;

// Frame `frame` of `image` drawn as a nine-grid with `corner`-pixel corners over `dest`. With
// the window's paint manager (the image being one of its cache) the drawing is made once and
// shared by the window's controls; without one it is drawn here.
void DrawFrameNineGrid(Graphics& graphics, PaintManager* manager, const Image* image,
                       const CRect& frame, const CRect& dest, int corner);

}  // namespace LumoUI

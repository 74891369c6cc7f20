// How a picture fills its rectangle with an image, for the picture controls.
#pragma once

#include "lumoui/base/geometry.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/gfx/image.h"
#include "lumoui/win/win_types.h"

namespace LumoUI {

enum enumShowMode {
    ShowModeNormal = 0,    // natural size, placed by the alignments
    ShowModeTile = 1,      // tiled from the top-left corner, cut at the right and bottom
    ShowModeStretch = 2,   // stretched over the rectangle
    ShowModeFrame = 3,     // nine-grid with one corner size
    ShowModeFrameMID = 4,  // nine-grid with four margins
    ShowModeCustom = 5,    // a source rectangle of the image stretched over the rectangle
};

struct PictureLayout {
    enumShowMode mode = ShowModeNormal;
    UINT hAlign = 0;  // mode 0: 0 left, 2 right, otherwise centred
    UINT vAlign = 4;  // mode 0: 0 top, 8 bottom, otherwise centred
    int corner = 4;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    CRect custom;  // mode 5, in image pixels
};

// Draws `frame` (a rectangle of `image`, its first frame) into `dest` as `layout` says. An
// absent image or an empty frame draws nothing; a custom rectangle is cut to the image.
void DrawPicture(Graphics& graphics, const Image* image, const CRect& frame, const CRect& dest,
                 const PictureLayout& layout);

}  // namespace LumoUI

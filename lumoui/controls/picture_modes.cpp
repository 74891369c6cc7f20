/*
 * Draws one frame of an image into a destination rectangle in one of six ways, chosen by the
 * layout's mode. The two nine-grid modes pass the frame's origin and size to MRender; the other
 * modes call Graphics::DrawImage with a destination and a source rectangle.
 */
#include "lumoui/controls/picture_modes.h"

#include <algorithm>

#include "lumoui/core/m_render.h"

namespace LumoUI {

void DrawPicture(Graphics& g, const Image* image, const CRect& frame, const CRect& dest,
                 const PictureLayout& layout) {
    // An empty frame must stop here, because the tile loops below step by its width and height and
    // would never end at zero.
    if (image == nullptr || frame.IsRectEmpty() || dest.IsRectEmpty()) {
        return;
    }
    const int fw = frame.Width();
    const int fh = frame.Height();
    switch (layout.mode) {
        case ShowModeNormal: {
            // With dest 100 wide at left 10 and a 40-wide frame, centring gives x = 10 + 30 = 40;
            // a frame wider than dest overhangs it on both sides.
            const int x = layout.hAlign == 0   ? dest.left
                          : layout.hAlign == 2 ? dest.right - fw
                                               : dest.left + (dest.Width() - fw) / 2;
            const int y = layout.vAlign == 0   ? dest.top
                          : layout.vAlign == 8 ? dest.bottom - fh
                                               : dest.top + (dest.Height() - fh) / 2;
            g.DrawImage(image, CRect(x, y, x + fw, y + fh), frame);
            break;
        }
        case ShowModeTile:
            for (int y = dest.top; y < dest.bottom; y += fh) {
                for (int x = dest.left; x < dest.right; x += fw) {
                    // The last column and row take only what is left of dest, and the source is
                    // cut to the same size, so a 100-wide dest of 40-wide tiles ends with a
                    // 20-wide crop.
                    const int w = std::min(fw, dest.right - x);
                    const int h = std::min(fh, dest.bottom - y);
                    g.DrawImage(image, CRect(x, y, x + w, y + h),
                                CRect(frame.left, frame.top, frame.left + w, frame.top + h));
                }
            }
            break;
        case ShowModeStretch:
            g.DrawImage(image, dest, frame);
            break;
        case ShowModeFrame:
            MRender::DrawImageFrame(g, image, dest, frame.left, frame.top, fw, fh, layout.corner);
            break;
        case ShowModeFrameMID:
            MRender::DrawImageFrameMID(g, image, dest, frame.left, frame.top, fw, fh, layout.left,
                                       layout.top, layout.right, layout.bottom);
            break;
        case ShowModeCustom: {
            CRect source;
            // Custom is in whole-image pixels, not relative to the frame; a rectangle wholly
            // outside the image draws nothing.
            if (source.IntersectRect(layout.custom,
                                     CRect(0, 0, image->GetWidth(), image->GetHeight()))) {
                g.DrawImage(image, dest, source);
            }
            break;
        }
    }
}

}  // namespace LumoUI

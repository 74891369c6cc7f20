/*
 * Draws a strip frame stretched as a nine-grid. With a manager it draws the manager's prepared
 * bitmap at dest's top-left, or nothing when none comes back. Without a manager, MRender draws the
 * frame directly.
 */
#include "lumoui/controls/strip_frame.h"

#include "lumoui/core/m_render.h"
#include "lumoui/core/paint_manager.h"

namespace LumoUI {

void DrawFrameNineGrid(Graphics& graphics, PaintManager* manager, const Image* image,
                       const CRect& frame, const CRect& dest, int corner) {
    if (manager != nullptr) {
        if (const auto drawn = manager->GetNineGrid(image, frame, dest.Size(), corner)) {
            graphics.DrawImage(*drawn, dest.left, dest.top);
        }
        return;
    }
    MRender::DrawImageFrame(graphics, image, dest, frame.left, frame.top, frame.Width(),
                            frame.Height(), corner);
}

}  // namespace LumoUI

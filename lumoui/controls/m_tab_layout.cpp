/*
 * A tab page that paints nothing itself, leaves drawing its children to its panel base, and
 * answers the mouse only where a visible child contains the point.
 */
#include "lumoui/controls/m_tab_layout.h"

#include "lumoui/core/control_factory.h"

namespace LumoUI {

MTabLayout::MTabLayout(MObject* parent, UINT id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible) {
    imageCount_ = 1;
    SetRunTimer(1);
}

void MTabLayout::DrawControl(HDC&, CRect) {}

int MTabLayout::DrawSubControls(HDC& dc, CRect clip) {
    return MPanel::DrawSubControls(dc, clip);
}

int MTabLayout::OnCheckMouseResponse(UINT, CPoint pt) {
    // The child list stays locked for the whole scan.
    ListLock lock = LockControls();
    for (const auto& child : GetControls()) {
        if (child->IsVisible() && child->GetRect().PtInRect(pt)) {
            return 1;
        }
    }
    return 0;
}

LUMOUI_REGISTER_CONTROL(MTabLayout)

}  // namespace LumoUI

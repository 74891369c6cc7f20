// A tab page: a container shown while its tab is selected. It draws nothing itself and wants
// the mouse only over its visible children, so clicks on its empty parts reach what lies
// beneath. Its children get animation ticks.
#pragma once

#include "lumoui/core/m_panel.h"

namespace LumoUI {

class LUMOUI_API MTabLayout : public MPanel {
public:
    MTabLayout(MObject* parent, UINT id, CRect rect, int visible);

    void DrawControl(HDC& dc, CRect clip) override;
    int DrawSubControls(HDC& dc, CRect clip) override;
    int OnCheckMouseResponse(UINT flags, CPoint pt) override;
};

}  // namespace LumoUI

// The vertical scroll bar of a container (identifier 1), laid out by MPanel along its
// right edge. Every container gets it through the core's scroll bar factory, with which its
// source file registers it.
#pragma once

#include "lumoui/core/m_scroll.h"

namespace LumoUI {

class LUMOUI_API CScrollVertical : public MScroll {
public:
    CScrollVertical(MObject* parent, UINT id, CRect rect, int visible)
        : MScroll(parent, id, rect, visible) {}
};

}  // namespace LumoUI

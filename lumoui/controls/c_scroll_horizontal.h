// The horizontal scroll bar of a container (identifier 2), laid out by MPanel along its
// bottom edge. Every container gets it through the core's scroll bar factory, with which its
// source file registers it.
#pragma once

#include "lumoui/core/m_scroll.h"

namespace LumoUI {

class LUMOUI_API CScrollHorizontal : public MScroll {
public:
    CScrollHorizontal(MObject* parent, UINT id, CRect rect, int visible)
        : MScroll(parent, id, rect, visible) {}
};

}  // namespace LumoUI

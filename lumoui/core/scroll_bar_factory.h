// How a container gets its scroll bars. The core knows only the scroll model (MScroll); the
// bars that draw themselves and take the mouse (CScrollVertical, CScrollHorizontal) belong to
// the controls, which register their makers here, each from its own source file:
//
//     // c_scroll_vertical.cpp, inside namespace LumoUI
//     LUMOUI_REGISTER_SCROLL_BAR(ScrollBarKind::kVertical, CScrollVertical)
//
// Without a registered maker a container gets the bare model, which keeps the container's
// scrolling arithmetic but shows nothing.
#pragma once

#include <memory>

#include "lumoui/core/m_scroll.h"

namespace LumoUI {

enum class ScrollBarKind { kVertical, kHorizontal };

using ScrollBarMaker = std::unique_ptr<MScroll> (*)(MObject* parent, UINT id, CRect rect,
                                                    int visible);

// Makes `make` the maker of that kind of bar; false when the kind has a maker already (the
// first stays) or none was given.
LUMOUI_API bool RegisterScrollBar(ScrollBarKind kind, ScrollBarMaker make);

// A new bar of that kind, not yet attached to a manager or a list.
LUMOUI_API std::unique_ptr<MScroll> MakeScrollBar(ScrollBarKind kind, MObject* parent, UINT id,
                                                  CRect rect, int visible);

}  // namespace LumoUI

// Registers class `Class`, constructed as (parent, id, rect, visible), as the bar of `kind`, at
// library load.
#define LUMOUI_REGISTER_SCROLL_BAR(kind, Class)                                                    \
    namespace {                                                                                    \
    [[maybe_unused]] const bool kRegisteredBar##Class =                                            \
        ::LumoUI::RegisterScrollBar(kind,                                                          \
                                    [](::LumoUI::MObject* parent, UINT id, CRect rect,             \
                                       int visible) -> std::unique_ptr<::LumoUI::MScroll> {        \
                                        return std::make_unique<Class>(parent, id, rect, visible); \
                                    });                                                            \
    }

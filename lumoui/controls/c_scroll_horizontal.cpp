#include "lumoui/controls/c_scroll_horizontal.h"

#include "lumoui/core/scroll_bar_factory.h"

namespace LumoUI {

LUMOUI_REGISTER_SCROLL_BAR(ScrollBarKind::kHorizontal, CScrollHorizontal)

}  // namespace LumoUI

// Desktop settings published as X resources (the RESOURCE_MANAGER property of the root
// window, as `xrdb` and the desktops' settings daemons set it).
#pragma once

#include <X11/Xlib.h>

namespace LumoUI {

// The font resolution `Xft.dpi`; 0 when the resource is missing or no positive number.
double ReadXftDpi(Display* display);

}  // namespace LumoUI

// What kind of desktop session the program runs in.
#pragma once

// True in a Wayland session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE "wayland"), where the
// program's own windows go through XWayland but the X server sees none of the others.
bool IsWaylandSession();

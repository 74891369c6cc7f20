#include "os/session_type.h"

#include <cstdlib>
#include <cstring>

bool IsWaylandSession() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display != nullptr && *display != '\0') {
        return true;
    }
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return type != nullptr && std::strcmp(type, "wayland") == 0;
}

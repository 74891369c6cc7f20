/*
 * Reads Xft.dpi from the resource string the display loaded when the connection opened. It parses
 * that string into a temporary Xrm database, which is destroyed before returning, and every failed
 * step yields 0.
 */
#include "lumoui/win/x11/x11_resources.h"

#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace LumoUI {

double ReadXftDpi(Display* display) {
    const char* resources = display != nullptr ? XResourceManagerString(display) : nullptr;
    if (resources == nullptr) {
        return 0;
    }
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr) {
        return 0;
    }
    double dpi = 0;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
        // The resource size counts the string's terminating NUL, so one byte less is kept; a size
        // of 0 gives an empty text that strtod rejects.
        const std::string text(value.addr, value.size > 0 ? value.size - 1 : 0);
        char* end = nullptr;
        const double parsed = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && std::isfinite(parsed) && parsed > 0) {
            dpi = parsed;
        }
    }
    XrmDestroyDatabase(database);
    return dpi;
}

}  // namespace LumoUI

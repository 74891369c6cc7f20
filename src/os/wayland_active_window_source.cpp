#include "os/wayland_active_window_source.h"

#include <utility>

WaylandActiveWindowSource::WaylandActiveWindowSource(std::string x11Display,
                                                     std::string waylandDisplay)
    : waylandDisplay_(std::move(waylandDisplay)), x11_(std::move(x11Display)) {}

WaylandActiveWindowSource::~WaylandActiveWindowSource() {
    Stop();
}

bool WaylandActiveWindowSource::Start(Callback onActiveWindow) {
    if (!onActiveWindow) {
        return false;
    }
    {
        const std::lock_guard guard(lock_);
        if (onActiveWindow_) {
            return false;
        }
        onActiveWindow_ = std::move(onActiveWindow);
        x11Told_ = appIdTold_ = told_ = false;
        x11Window_ = {};
        x11Classes_.clear();
        appId_.clear();
        last_ = {};
    }
    const bool x11 = x11_.Start([this](const WindowIdentity& window) { OnX11Window(window); });
    const bool wayland = toplevels_.Start(
        [this](const std::string& appId) { OnFocusedAppId(appId); }, waylandDisplay_);
    if (!x11 && !wayland) {
        const std::lock_guard guard(lock_);
        onActiveWindow_ = nullptr;
        return false;
    }
    const std::lock_guard guard(lock_);
    // A side that could not start tells nothing: the other alone decides.
    x11Told_ = x11Told_ || !x11;
    appIdTold_ = appIdTold_ || !wayland;
    Tell();
    return true;
}

void WaylandActiveWindowSource::Stop() {
    x11_.Stop();
    toplevels_.Stop();
    const std::lock_guard guard(lock_);
    onActiveWindow_ = nullptr;
}

void WaylandActiveWindowSource::OnX11Window(const WindowIdentity& window) {
    const std::lock_guard guard(lock_);
    x11Window_ = window;
    x11Told_ = true;
    if (!window.wmClass.empty()) {
        x11Classes_.insert(window.wmClass);
    }
    Tell();
}

void WaylandActiveWindowSource::OnFocusedAppId(const std::string& appId) {
    const std::lock_guard guard(lock_);
    appId_ = appId;
    appIdTold_ = true;
    Tell();
}

void WaylandActiveWindowSource::Tell() {
    // Until both sides have spoken once, the first word waits: the start tells one identity.
    if (!onActiveWindow_ || !x11Told_ || !appIdTold_) {
        return;
    }
    // An active X11 window is an XWayland program, known with its process; without one the
    // focused window (if any) is a native program, known by its app id alone.
    WindowIdentity window = x11Window_;
    if (window.IsEmpty()) {
        // The two sides hear of a change in either order: an app id that is an X11 program's
        // class while X11 names no window means one side is not there yet. Waiting for it keeps
        // a half-known identity (and a needless profile switch) away.
        if (x11Classes_.contains(appId_)) {
            return;
        }
        window.wmClass = appId_;
    }
    if (told_ && window == last_) {
        return;
    }
    told_ = true;
    last_ = window;
    onActiveWindow_(last_);
}

bool WaylandActiveWindowSource::CompositorTellsFocus(const std::string& waylandDisplay) {
    WlrToplevelFocus probe;
    const bool tells = probe.Start([](const std::string&) {}, waylandDisplay);
    probe.Stop();
    return tells;
}

#include "os/wayland_active_window_source.h"

#include <utility>

WaylandActiveWindowSource::WaylandActiveWindowSource(std::string x11Display,
                                                     std::string waylandDisplay)
    : waylandDisplay_(std::move(waylandDisplay)), x11_(std::move(x11Display)) {
    x11_.SetSyncCallback([this](std::uint64_t round) { OnSynced(true, round); });
    toplevels_.SetSyncCallback([this](std::uint64_t round) { OnSynced(false, round); });
}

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
        round_ = asked_ = x11Synced_ = wlrSynced_ = 0;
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
    {
        // From here on neither side's words reach the other (nor the callback).
        const std::lock_guard guard(lock_);
        onActiveWindow_ = nullptr;
    }
    x11_.Stop();
    toplevels_.Stop();
}

void WaylandActiveWindowSource::OnX11Window(const WindowIdentity& window) {
    const std::lock_guard guard(lock_);
    x11Window_ = window;
    x11Told_ = true;
    if (!window.wmClass.empty()) {
        x11Classes_.insert(window.wmClass);
    }
    ++round_;
    Tell();
}

void WaylandActiveWindowSource::OnFocusedAppId(const std::string& appId) {
    const std::lock_guard guard(lock_);
    appId_ = appId;
    appIdTold_ = true;
    ++round_;
    Tell();
}

void WaylandActiveWindowSource::OnSynced(bool x11, std::uint64_t round) {
    const std::lock_guard guard(lock_);
    if (round != round_) {
        return;  // a word came since: a later round trip answers for it
    }
    (x11 ? x11Synced_ : wlrSynced_) = round;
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
        // class while X11 names no window may mean that one side is not there yet. Waiting for
        // it keeps a half-known identity (and a needless profile switch) away. Whether one is
        // behind, a round trip to each tells: the compositor sends the focus to both at once,
        // so once both have answered, an X11 that still names no window means a native program
        // whose app id happens to be that class.
        if (x11Classes_.contains(appId_) && (x11Synced_ != round_ || wlrSynced_ != round_)) {
            if (asked_ != round_) {
                asked_ = round_;
                x11_.Sync(round_);
                toplevels_.Sync(round_);
            }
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

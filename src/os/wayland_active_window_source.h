// The active program on a Wayland desktop. X11 programs (XWayland) are followed as on X11, with
// their process and executable; while X11 has no active window a native Wayland program has the
// focus, and the compositor's foreign-toplevel list names it by its app id. Where the compositor
// keeps no such list only X11 programs are seen. Both sides wait on their connections: nothing
// polls.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "os/active_window_source.h"
#include "os/wlr_toplevel_focus.h"
#include "os/x11_active_window_source.h"

class WaylandActiveWindowSource : public ActiveWindowSource {
public:
    // `x11Display`: the XWayland display (empty: $DISPLAY); `waylandDisplay`: the compositor's
    // socket name or path (empty: $WAYLAND_DISPLAY).
    explicit WaylandActiveWindowSource(std::string x11Display = {},
                                       std::string waylandDisplay = {});
    ~WaylandActiveWindowSource() override;
    WaylandActiveWindowSource(const WaylandActiveWindowSource&) = delete;
    WaylandActiveWindowSource& operator=(const WaylandActiveWindowSource&) = delete;

    // True when either side could be reached.
    bool Start(Callback onActiveWindow) override;
    void Stop() override;

    // Whether native Wayland programs are seen (the compositor keeps a foreign-toplevel list).
    bool SeesNativePrograms() const { return toplevels_.IsRunning(); }

    // How often either side's thread woke (measurements: both sleep while the focus stays).
    std::uint64_t WakeUps() const { return x11_.Wakeups() + toplevels_.WakeUps(); }

    // True when the compositor can tell of native Wayland programs; connects once and lets go.
    static bool CompositorTellsFocus(const std::string& waylandDisplay = {});

private:
    void OnX11Window(const WindowIdentity& window);
    void OnFocusedAppId(const std::string& appId);
    void OnSynced(bool x11, std::uint64_t round);
    // Tells the callback the combined identity when it changed. Called under lock_.
    void Tell();

    const std::string waylandDisplay_;
    X11ActiveWindowSource x11_;
    WlrToplevelFocus toplevels_;
    std::mutex lock_;
    Callback onActiveWindow_;
    bool x11Told_ = false;
    bool appIdTold_ = false;
    WindowIdentity x11Window_;
    std::string appId_;
    // The classes of the X11 windows seen so far.
    std::set<std::string> x11Classes_;
    // Each word from either side starts a new round; a round trip to both sides asked for in
    // it (`asked_`) tells whether one side was only behind (`x11Synced_`, `wlrSynced_`: the
    // rounds their last round trips answered).
    std::uint64_t round_ = 0;
    std::uint64_t asked_ = 0;
    std::uint64_t x11Synced_ = 0;
    std::uint64_t wlrSynced_ = 0;
    bool told_ = false;
    WindowIdentity last_;
};

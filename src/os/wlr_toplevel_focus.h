// Which window has the focus on a wlroots desktop (sway, Hyprland, labwc, river, Wayfire ...):
// the compositor's foreign-toplevel list tells of every window, native or XWayland, with its app
// id (an X11 window's class) and whether it is the activated one. A thread of its own blocks on
// the compositor's connection and reports each change of the focused window's app id; it wakes
// only when the compositor says something.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>

#include "os/unique_fd.h"

struct wl_display;
struct wl_registry;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;
struct wl_callback;

class WlrToplevelFocus {
public:
    // The app id of the focused window; empty when no window has the focus.
    using Callback = std::function<void(const std::string& appId)>;
    // A round trip asked for by Sync has ended (with the round it was asked for).
    using SyncCallback = std::function<void(std::uint64_t round)>;

    WlrToplevelFocus() = default;
    ~WlrToplevelFocus() { Stop(); }
    WlrToplevelFocus(const WlrToplevelFocus&) = delete;
    WlrToplevelFocus& operator=(const WlrToplevelFocus&) = delete;

    // Connects to the compositor (`display`: a socket name or path; empty takes
    // WAYLAND_DISPLAY) and starts following the focus: `onFocus` is called on the watcher's
    // thread once with the window focused then and after every change. False, with nothing
    // started, when there is no compositor or it keeps no such list.
    bool Start(Callback onFocus, const std::string& display = {});
    // When it returns the callback is not running and is not called again. Safe twice.
    void Stop();
    // Called on the watcher's thread when a round trip asked for by Sync ends. Set before Start.
    void SetSyncCallback(SyncCallback onSynced) { onSynced_ = std::move(onSynced); }
    // Asks the watcher for a round trip to the compositor: when `onSynced` gets `round` (or a
    // later one), everything the compositor said before this call has been told. Any thread,
    // also the callback's; never blocks. Requests made meanwhile are answered together.
    void Sync(std::uint64_t round);
    bool IsRunning() const { return thread_.joinable(); }

    // How often the thread woke up (tests: it sleeps while nothing changes).
    std::uint64_t WakeUps() const { return wakeUps_.load(); }

private:
    struct Toplevel {
        std::string appId;
        bool activated = false;
        // Pending until the compositor's "done".
        std::string pendingAppId;
        bool pendingActivated = false;
    };
    struct Listeners;
    friend struct Listeners;

    void Run();
    // After a batch of events: tells the callback when the focused app id changed.
    void Report();
    void Disconnect();

    Callback onFocus_;
    SyncCallback onSynced_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
    std::map<zwlr_foreign_toplevel_handle_v1*, Toplevel> toplevels_;
    bool reported_ = false;
    std::string focused_;
    UniqueFd stop_;
    // Sync's wake-up, and the round it asked for last.
    UniqueFd syncAsked_;
    std::atomic<std::uint64_t> syncRound_{0};
    // Round trips under way, with the round each answers.
    std::map<wl_callback*, std::uint64_t> syncs_;
    std::thread thread_;
    std::atomic<std::uint64_t> wakeUps_{0};
};

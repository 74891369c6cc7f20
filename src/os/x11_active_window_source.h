// The active window of an X11 desktop: the window manager publishes it in the root window's
// _NET_ACTIVE_WINDOW, and a change of that property is announced to every client that asked
// for property changes on the root. A thread of its own waits on the connection (and on a stop
// pipe) and reads the new window's process (_NET_WM_PID, trusted only when WM_CLIENT_MACHINE
// names this machine) and class (WM_CLASS).
//
// Uses its own XCB connection: errors come back as results, and a lost server only ends the
// following.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "os/active_window_source.h"
#include "os/unique_fd.h"

struct xcb_connection_t;

class X11ActiveWindowSource : public ActiveWindowSource {
public:
    // `display` names the X display; empty takes $DISPLAY.
    explicit X11ActiveWindowSource(std::string display = {});
    ~X11ActiveWindowSource() override;
    X11ActiveWindowSource(const X11ActiveWindowSource&) = delete;
    X11ActiveWindowSource& operator=(const X11ActiveWindowSource&) = delete;

    bool Start(Callback onActiveWindow) override;
    void Stop() override;

    // A look asked for by Sync has ended (with the round it was asked for).
    using SyncCallback = std::function<void(std::uint64_t round)>;
    // Called on the thread when a look asked for by Sync ends. Set before Start.
    void SetSyncCallback(SyncCallback onSynced) { onSynced_ = std::move(onSynced); }
    // Asks the thread to read the active window again from the server: when `onSynced` gets
    // `round` (or a later one), a change the server made before this call has been told. Any
    // thread, also the callback's; never blocks. Requests made meanwhile are answered together.
    void Sync(std::uint64_t round);

    // How often the thread woke; for idle measurements.
    std::uint64_t Wakeups() const { return wakeups_.load(); }

private:
    struct Atoms {
        std::uint32_t activeWindow = 0;
        std::uint32_t wmPid = 0;
    };

    void Run(Callback onActiveWindow);
    // The window _NET_ACTIVE_WINDOW names now (0: none).
    std::uint32_t ReadActiveWindow() const;
    WindowIdentity IdentityOf(std::uint32_t window) const;
    void Disconnect();

    const std::string display_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    Atoms atoms_;
    std::string hostName_;
    UniqueFd stopRead_;
    UniqueFd stopWrite_;
    SyncCallback onSynced_;
    // Sync's wake-up, and the round it asked for last.
    UniqueFd syncAsked_;
    std::atomic<std::uint64_t> syncRound_{0};
    std::thread thread_;
    std::atomic<std::uint64_t> wakeups_{0};
};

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
#include <string>
#include <thread>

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
    std::thread thread_;
    std::atomic<std::uint64_t> wakeups_{0};
};

// The desktop portal's screen sharing (org.freedesktop.portal.ScreenCast) on the session bus:
// a session for one monitor without the pointer, kept by the desktop when the user allows it
// (a restore token lets the next start skip the question), and the PipeWire connection that
// carries its pictures. The session lives as long as this object's bus connection.
#pragma once

#include <gio/gio.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "os/glib_handles.h"
#include "os/unique_fd.h"

enum class ScreenCastOutcome {
    kStarted,
    kNoPortal,     // no bus, no portal, or a portal without screen sharing
    kDeclined,     // the user (or the desktop on the user's behalf) said no
    kFailed,       // the portal failed or went away
    kInterrupted,  // Interrupt was called
};

struct ScreenCastGrant {
    ScreenCastOutcome outcome = ScreenCastOutcome::kFailed;
    std::uint32_t node = 0;
    int width = 0;
    int height = 0;
    // The connection to the PipeWire server that serves the node.
    UniqueFd remote;
    // What to pass the next time so that the user is not asked again; empty when the portal
    // gave none.
    std::string restoreToken;
};

class ScreenCastPortal {
public:
    // `busAddress`: the bus to talk on; empty for the session bus.
    explicit ScreenCastPortal(std::string busAddress = {});
    ~ScreenCastPortal() { Close(); }
    ScreenCastPortal(const ScreenCastPortal&) = delete;
    ScreenCastPortal& operator=(const ScreenCastPortal&) = delete;

    // Asks for the screen and waits for the answer, however long the user takes, until
    // Interrupt. `restoreToken` is the token of an earlier grant, or empty.
    ScreenCastGrant Start(const std::string& restoreToken);
    // Ends the session (the desktop stops sharing) and leaves the bus.
    void Close();
    // Makes a Start in progress, and every later one, return kInterrupted soon; any thread.
    void Interrupt();
    // Lets Start ask again after an Interrupt; not while a Start runs.
    void ClearInterrupt();

private:
    struct Reply;
    // One portal call answered through a Request object's Response signal. False when the
    // portal did not answer: `outcome` says why.
    bool Call(const char* method, GVariant* parameters, const std::string& token, Reply& reply,
              ScreenCastOutcome& outcome);

    std::string busAddress_;
    GMainContextPtr context_;
    GDBusConnectionPtr connection_;
    GCancellablePtr cancellable_;
    std::string session_;
    std::atomic<bool> interrupted_{false};
};

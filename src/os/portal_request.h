// A question put to the desktop portal: the portal answers a call with a request object and
// later sends that object's Response signal. What both the file chooser and the screen cast
// need to wait for that answer.
#pragma once

#include <gio/gio.h>

#include <string>

#include "os/glib_handles.h"

inline constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
// Response codes of a request: the user went on, the user cancelled (others: ended otherwise).
inline constexpr guint32 kPortalResponseSuccess = 0;
inline constexpr guint32 kPortalResponseCancelled = 1;

// What the request object reports, filled on the waiting thread by its context's callbacks.
struct PortalRequestState {
    bool answered = false;
    bool portalGone = false;
    guint32 response = 2;
    GVariantPtr results;
};

// The subscription to the Response signal of one request object, ended with its owner.
class PortalResponseSubscription {
public:
    PortalResponseSubscription(GDBusConnection* connection, PortalRequestState& state)
        : connection_(connection), state_(state) {}
    ~PortalResponseSubscription() { Unsubscribe(); }
    PortalResponseSubscription(const PortalResponseSubscription&) = delete;
    PortalResponseSubscription& operator=(const PortalResponseSubscription&) = delete;

    // Listens to the request at `path` (and no longer to an earlier one).
    void Subscribe(const std::string& path);

private:
    void Unsubscribe();

    GDBusConnection* connection_;
    PortalRequestState& state_;
    guint id_ = 0;
};

// Watches the portal's name on the bus while it lives: the state learns when the portal goes.
class PortalWatch {
public:
    PortalWatch(GDBusConnection* connection, PortalRequestState& state);
    ~PortalWatch();
    PortalWatch(const PortalWatch&) = delete;
    PortalWatch& operator=(const PortalWatch&) = delete;

private:
    guint id_;
};

// The path the portal gives the request made with `token` on a connection.
std::string PortalRequestPath(GDBusConnection* connection, const std::string& token);

// Closes the dialog of a request the program gives up on, so that it does not stay behind.
void ClosePortalRequest(GDBusConnection* connection, const std::string& handle);

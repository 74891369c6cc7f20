/*
 * Keeps track of one portal request: a Response subscription fills a PortalRequestState, and a
 * name watch marks it when the portal leaves the bus. Both callbacks only set fields of that
 * state, and the waiting loop reads them between main context iterations, so the state must
 * outlive both objects. The request path is derived from a token in the same way the portal
 * derives it.
 */
#include "os/portal_request.h"

#include <utility>

namespace {

constexpr int kCloseTimeoutMs = 1000;

void OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                GVariant* parameters, gpointer data) {
    auto& state = *static_cast<PortalRequestState*>(data);
    GVariant* results = nullptr;
    // The @ form hands over a reference to the results dictionary, and the state takes ownership
    // of it; answered is set only after both fields are filled.
    g_variant_get(parameters, "(u@a{sv})", &state.response, &results);
    state.results.reset(results);
    state.answered = true;
}

void OnPortalVanished(GDBusConnection*, const gchar*, gpointer data) {
    static_cast<PortalRequestState*>(data)->portalGone = true;
}

}  // namespace

void PortalResponseSubscription::Subscribe(const std::string& path) {
    // Dropping the old subscription first keeps at most one live subscription, so a stale request
    // can no longer set the state.
    Unsubscribe();
    id_ = g_dbus_connection_signal_subscribe(
        connection_, kPortalName, kRequestInterface, "Response", path.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, OnResponse, &state_, nullptr);
}

void PortalResponseSubscription::Unsubscribe() {
    if (id_ != 0) {
        g_dbus_connection_signal_unsubscribe(connection_, std::exchange(id_, 0));
    }
}

// If the portal name has no owner when the watch starts, the vanished handler fires at once, so a
// waiting loop does not block on an absent portal.
PortalWatch::PortalWatch(GDBusConnection* connection, PortalRequestState& state)
    : id_(g_bus_watch_name_on_connection(connection, kPortalName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                         nullptr, OnPortalVanished, &state, nullptr)) {}

PortalWatch::~PortalWatch() {
    g_bus_unwatch_name(id_);
}

std::string PortalRequestPath(GDBusConnection* connection, const std::string& token) {
    std::string sender = g_dbus_connection_get_unique_name(connection);
    if (!sender.empty() && sender.front() == ':') {
        sender.erase(0, 1);
    }
    for (char& c : sender) {
        if (c == '.') {
            c = '_';
        }
    }
    // Example: unique name ":1.42" and token "brimlow_screen3" give
    // /org/freedesktop/portal/desktop/request/1_42/brimlow_screen3.
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

void ClosePortalRequest(GDBusConnection* connection, const std::string& handle) {
    // The reply is released at once; a failed or timed-out Close is not reported.
    const GVariantPtr closed(g_dbus_connection_call_sync(
        connection, kPortalName, handle.c_str(), kRequestInterface, "Close", nullptr, nullptr,
        G_DBUS_CALL_FLAGS_NONE, kCloseTimeoutMs, nullptr, nullptr));
}

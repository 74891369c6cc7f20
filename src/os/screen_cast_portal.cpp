/*
 * Asks the desktop for a monitor through the ScreenCast portal on a connection of its own. Start
 * checks the interface's properties and then runs CreateSession, SelectSources and Start, each
 * through Call. Call waits for the request's Response signal by iterating context_, and Start
 * finally opens the PipeWire remote for the granted stream. Interrupt cancels blocking calls and
 * wakes the loop, and ClearInterrupt rearms both. Close ends the session and the connection.
 */
#include "os/screen_cast_portal.h"

#include <gio/gunixfdlist.h>

#include <utility>

#include "os/portal_file_chooser.h"
#include "os/portal_request.h"

namespace {

constexpr const char* kScreenCastInterface = "org.freedesktop.portal.ScreenCast";
constexpr const char* kSessionInterface = "org.freedesktop.portal.Session";
// Long enough for a portal started on demand; the user's answer comes later, as a signal.
constexpr int kCallTimeoutMs = 30000;
constexpr int kCloseTimeoutMs = 1000;

// Source types and pointer modes of the ScreenCast interface.
constexpr guint32 kMonitorSource = 1;
constexpr guint32 kHiddenPointer = 1;
// Kept until the user revokes it, across restarts of the program.
constexpr guint32 kPersistUntilRevoked = 2;
// The portal version that knows persist modes and restore tokens.
constexpr guint32 kRestoreVersion = 4;

// The counter is shared by every portal in the process, so no two requests reuse a handle token,
// and so no two reuse a request path.
std::string NextToken() {
    static std::atomic<unsigned> counter{0};
    return "brimlow_screen" + std::to_string(++counter);
}

// A property of the ScreenCast interface; null when the portal has no such interface.
GVariantPtr ScreenCastProperty(GDBusConnection* connection, const char* name,
                               GCancellable* cancellable) {
    const GVariantPtr reply(g_dbus_connection_call_sync(
        connection, kPortalName, kPortalPath, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", kScreenCastInterface, name), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, cancellable, nullptr));
    if (!reply) {
        return {};
    }
    GVariant* value = nullptr;
    g_variant_get(reply.get(), "(v)", &value);
    return GVariantPtr(value);
}

// A missing property, or one of another type, reads as 0, that is, as no flags at all.
guint32 UintOf(const GVariantPtr& value) {
    return value && g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32)
               ? g_variant_get_uint32(value.get())
               : 0;
}

}  // namespace

struct ScreenCastPortal::Reply {
    GVariantPtr results;
};

ScreenCastPortal::ScreenCastPortal(std::string busAddress)
    : busAddress_(std::move(busAddress)),
      context_(g_main_context_new()),
      cancellable_(g_cancellable_new()) {}

void ScreenCastPortal::Interrupt() {
    // The flag ends Call's wait, the cancellable aborts a synchronous call in progress, and the
    // wakeup makes a blocked iteration return so the flag gets checked.
    interrupted_ = true;
    g_cancellable_cancel(cancellable_.get());
    g_main_context_wakeup(context_.get());
}

bool ScreenCastPortal::Call(const char* method, GVariant* parameters, const std::string& token,
                            Reply& reply, ScreenCastOutcome& outcome) {
    PortalRequestState answer;
    GDBusConnection* connection = connection_.get();
    // Listening before the call, so that an answer given at once is not missed.
    std::string handle = PortalRequestPath(connection, token);
    // The subscription is made on this thread while context_ is its default context, so the
    // Response signal is delivered in context_, the context the loop below iterates.
    PortalResponseSubscription subscription(connection, answer);
    subscription.Subscribe(handle);
    const GVariantPtr returned(g_dbus_connection_call_sync(
        connection, kPortalName, kPortalPath, kScreenCastInterface, method, parameters,
        G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, cancellable_.get(),
        nullptr));
    if (!returned) {
        // The answer's handle would be the request path; without it, the only outcome is whether
        // the call was cut short.
        outcome = interrupted_ ? ScreenCastOutcome::kInterrupted : ScreenCastOutcome::kFailed;
        return false;
    }
    const gchar* path = nullptr;
    g_variant_get(returned.get(), "(&o)", &path);
    // Portals before handle tokens name the request themselves.
    if (handle != path) {
        handle = path;
        subscription.Subscribe(handle);
    }
    {
        // The watch lives only while waiting, so that a portal which quits or crashes ends the
        // wait instead of blocking it forever.
        const PortalWatch watch(connection, answer);
        while (!answer.answered && !answer.portalGone && !interrupted_) {
            g_main_context_iteration(context_.get(), TRUE);
        }
    }
    if (!answer.answered) {
        if (interrupted_) {
            // The question may still be on the screen: take it away.
            ClosePortalRequest(connection, handle);
            outcome = ScreenCastOutcome::kInterrupted;
        } else {
            // Reached only when the portal left the bus without answering.
            outcome = ScreenCastOutcome::kFailed;
        }
        return false;
    }
    if (answer.response != kPortalResponseSuccess) {
        // Code 1 means the user cancelled; any other code, such as 2, counts as a failure.
        outcome = answer.response == kPortalResponseCancelled ? ScreenCastOutcome::kDeclined
                                                              : ScreenCastOutcome::kFailed;
        return false;
    }
    reply.results = std::move(answer.results);
    return true;
}

ScreenCastGrant ScreenCastPortal::Start(const std::string& restoreToken) {
    ScreenCastGrant grant;
    // Any earlier session and connection end before a new one starts.
    Close();
    if (interrupted_) {
        grant.outcome = ScreenCastOutcome::kInterrupted;
        return grant;
    }
    const std::string address =
        busAddress_.empty() ? PortalFileChooser::SessionBusAddress() : busAddress_;
    if (address.empty()) {
        grant.outcome = ScreenCastOutcome::kNoPortal;
        return grant;
    }
    // The scope is held for every call below, so the subscriptions made in Call land in context_.
    const ThreadDefaultContext scope(context_.get());
    connection_.reset(g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable_.get(), nullptr));
    if (!connection_) {
        grant.outcome =
            interrupted_ ? ScreenCastOutcome::kInterrupted : ScreenCastOutcome::kNoPortal;
        return grant;
    }
    GDBusConnection* connection = connection_.get();

    const GVariantPtr version = ScreenCastProperty(connection, "version", cancellable_.get());
    const GVariantPtr sources =
        ScreenCastProperty(connection, "AvailableSourceTypes", cancellable_.get());
    // No version property means the portal has no ScreenCast interface at all; a portal that
    // cannot share monitors is treated the same way.
    if (!version || (UintOf(sources) & kMonitorSource) == 0) {
        grant.outcome =
            interrupted_ ? ScreenCastOutcome::kInterrupted : ScreenCastOutcome::kNoPortal;
        return grant;
    }
    const GVariantPtr pointers =
        ScreenCastProperty(connection, "AvailableCursorModes", cancellable_.get());
    // Persist modes and restore tokens are sent only to portals of version 4 or later.
    const bool restores = UintOf(version) >= kRestoreVersion;

    Reply reply;
    std::string token = NextToken();
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "session_handle_token",
                          g_variant_new_string(NextToken().c_str()));
    if (!Call("CreateSession", g_variant_new("(a{sv})", &options), token, reply, grant.outcome)) {
        return grant;
    }
    const gchar* session = nullptr;
    // When the lookup fails, the grant goes back with the outcome it was created with.
    if (!g_variant_lookup(reply.results.get(), "session_handle", "&s", &session)) {
        return grant;
    }
    session_ = session;

    token = NextToken();
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(kMonitorSource));
    g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(FALSE));
    // The cursor is hidden only when the portal offers that mode; otherwise the portal's default
    // applies.
    if ((UintOf(pointers) & kHiddenPointer) != 0) {
        g_variant_builder_add(&options, "{sv}", "cursor_mode",
                              g_variant_new_uint32(kHiddenPointer));
    }
    if (restores) {
        g_variant_builder_add(&options, "{sv}", "persist_mode",
                              g_variant_new_uint32(kPersistUntilRevoked));
        if (!restoreToken.empty()) {
            g_variant_builder_add(&options, "{sv}", "restore_token",
                                  g_variant_new_string(restoreToken.c_str()));
        }
    }
    if (!Call("SelectSources", g_variant_new("(oa{sv})", session_.c_str(), &options), token, reply,
              grant.outcome)) {
        return grant;
    }

    token = NextToken();
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    // The empty string is the parent window argument: no parent window is named.
    if (!Call("Start", g_variant_new("(osa{sv})", session_.c_str(), "", &options), token, reply,
              grant.outcome)) {
        return grant;
    }
    GVariantIter* streams = nullptr;
    if (!g_variant_lookup(reply.results.get(), "streams", "a(ua{sv})", &streams)) {
        grant.outcome = ScreenCastOutcome::kFailed;
        return grant;
    }
    guint32 node = 0;
    GVariant* properties = nullptr;
    // Only the first stream is used, since SelectSources asked for a single monitor.
    const bool haveStream = g_variant_iter_next(streams, "(u@a{sv})", &node, &properties) != 0;
    g_variant_iter_free(streams);
    if (!haveStream) {
        grant.outcome = ScreenCastOutcome::kFailed;
        return grant;
    }
    const GVariantPtr streamProperties(properties);
    // The size is optional; when it is absent, width and height keep their defaults.
    g_variant_lookup(streamProperties.get(), "size", "(ii)", &grant.width, &grant.height);
    const gchar* newToken = nullptr;
    // The token in this answer is the one the caller should store for the next start.
    if (g_variant_lookup(reply.results.get(), "restore_token", "&s", &newToken)) {
        grant.restoreToken = newToken;
    }

    GVariantBuilder remoteOptions;
    g_variant_builder_init(&remoteOptions, G_VARIANT_TYPE_VARDICT);
    GUnixFDList* fds = nullptr;
    const GVariantPtr remote(g_dbus_connection_call_with_unix_fd_list_sync(
        connection, kPortalName, kPortalPath, kScreenCastInterface, "OpenPipeWireRemote",
        g_variant_new("(oa{sv})", session_.c_str(), &remoteOptions), G_VARIANT_TYPE("(h)"),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &fds, cancellable_.get(), nullptr));
    if (!remote || fds == nullptr) {
        if (fds != nullptr) {
            g_object_unref(fds);
        }
        grant.outcome = interrupted_ ? ScreenCastOutcome::kInterrupted : ScreenCastOutcome::kFailed;
        return grant;
    }
    gint32 index = -1;
    g_variant_get(remote.get(), "(h)", &index);
    // g_unix_fd_list_get returns a duplicate of the descriptor, so freeing the list leaves the
    // grant's descriptor open.
    grant.remote.Reset(g_unix_fd_list_get(fds, index, nullptr));
    g_object_unref(fds);
    if (!grant.remote.IsValid()) {
        return grant;
    }
    // The node and kStarted are set only when the descriptor is valid, so a grant with any other
    // outcome carries no stream.
    grant.node = node;
    grant.outcome = ScreenCastOutcome::kStarted;
    return grant;
}

void ScreenCastPortal::Close() {
    if (connection_) {
        if (!session_.empty()) {
            // The session's Close call gets a short timeout, and its reply is discarded.
            const GVariantPtr closed(g_dbus_connection_call_sync(
                connection_.get(), kPortalName, session_.c_str(), kSessionInterface, "Close",
                nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, kCloseTimeoutMs, nullptr, nullptr));
        }
        g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
        connection_.reset();
    }
    // The session is cleared even when there was no connection, so that a later Close does
    // nothing.
    session_.clear();
}

void ScreenCastPortal::ClearInterrupt() {
    interrupted_ = false;
    // Resetting the cancellable lets the same object cut short the next Start.
    g_cancellable_reset(cancellable_.get());
}

/*
 * Shows a file dialog through the desktop portal's FileChooser and waits for the answer on a
 * private GLib main context. Choose finds a bus address and connects with a GCancellable tied to
 * the caller's stop_token. It subscribes to the request's Response signal before calling OpenFile
 * or SaveFile, then iterates the context until the portal answers, goes away or a stop is
 * requested. No bus, no connection, a failed call or a vanished portal give kUnavailable. A stop,
 * a non-success response or no local file give the default result.
 */
#include "os/portal_file_chooser.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <utility>

#include "os/glib_handles.h"
#include "os/portal_request.h"

namespace {

constexpr const char* kFileChooserInterface = "org.freedesktop.portal.FileChooser";
// Long enough for the portal to be started on demand; the dialog itself answers later.
constexpr int kCallTimeoutMs = 30000;

GVariant* FilterVariant(const FileFilter& filter) {
    GVariantBuilder patterns;
    g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
    // Kind 0: a glob pattern.
    g_variant_builder_add(&patterns, "(us)", 0u, WideToUtf8(filter.pattern).c_str());
    return g_variant_new("(sa(us))", WideToUtf8(filter.name).c_str(), &patterns);
}

GVariant* CallParameters(const FileDialogRequest& request, const std::string& token) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    // The handle token makes the request's object path known before the call, so its Response
    // signal can be subscribed in time.
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    if (!request.filters.empty()) {
        GVariantBuilder filters;
        g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
        for (const FileFilter& filter : request.filters) {
            g_variant_builder_add_value(&filters, FilterVariant(filter));
        }
        g_variant_builder_add(&options, "{sv}", "filters", g_variant_builder_end(&filters));
        // The first filter is also preselected.
        g_variant_builder_add(&options, "{sv}", "current_filter",
                              FilterVariant(request.filters.front()));
    }
    if (request.kind == FileDialogKind::kSave && !request.suggestedName.empty()) {
        g_variant_builder_add(&options, "{sv}", "current_name",
                              g_variant_new_string(WideToUtf8(request.suggestedName).c_str()));
    }
    return g_variant_new("(ssa{sv})", WideToUtf8(request.parentWindow).c_str(),
                         WideToUtf8(request.title).c_str(), &options);
}

// The first chosen file of a successful response, as a local path; empty when there is none.
CString ChosenPath(GVariant* results) {
    const gchar** uris = nullptr;
    // The strings in uris belong to results, so only the array is freed below. Only the first URI
    // is used, and one that is not a local file yields an empty path.
    if (results == nullptr || !g_variant_lookup(results, "uris", "^a&s", &uris)) {
        return {};
    }
    CString path;
    if (uris[0] != nullptr) {
        if (const GCharPtr local{g_filename_from_uri(uris[0], nullptr, nullptr)}) {
            path = Utf8ToWide(local.get());
        }
    }
    g_free(uris);
    return path;
}

std::string NextToken() {
    // Shared by all threads, so each call in the process gets its own token: brimlow1, brimlow2
    // and so on.
    static std::atomic<unsigned> counter{0};
    return "brimlow" + std::to_string(++counter);
}

}  // namespace

PortalFileChooser::PortalFileChooser(std::string busAddress) : busAddress_(std::move(busAddress)) {}

std::string PortalFileChooser::SessionBusAddress() {
    // An address in the environment wins. Otherwise the bus socket in the runtime directory is
    // used, but only when it exists as a socket; empty means no session bus.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        address != nullptr && *address != '\0') {
        return address;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
        return {};
    }
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
        return {};
    }
    return "unix:path=" + socket;
}

FileDialogResult PortalFileChooser::Choose(const FileDialogRequest& request, std::stop_token stop) {
    const FileDialogResult unavailable{FileDialogOutcome::kUnavailable, {}, {}};
    const std::string address = busAddress_.empty() ? SessionBusAddress() : busAddress_;
    if (address.empty()) {
        return unavailable;
    }
    // A context of this call's own: nothing else runs in it, and it goes with the call.
    const GMainContextPtr context(g_main_context_new());
    // Signal callbacks are dispatched in the thread-default context active when they are
    // registered, so this scope must last until the loop below ends.
    const ThreadDefaultContext scope(context.get());
    const GCancellablePtr cancellable(g_cancellable_new());
    // Declared after the context and cancellable, so it is unregistered before they are freed. If
    // a stop was already requested it runs at once and cancels the connect below.
    const std::stop_callback wake(stop, [&] {
        g_cancellable_cancel(cancellable.get());
        g_main_context_wakeup(context.get());
    });

    GError* error = nullptr;
    const GDBusConnectionPtr connection(g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable.get(), &error));
    GErrorPtr connectError(error);
    if (!connection) {
        // A connect that failed because of a stop is not reported as unavailable.
        return stop.stop_requested() ? FileDialogResult{} : unavailable;
    }

    PortalRequestState state;
    // Listening before the call, so that an answer given at once is not missed.
    const std::string token = NextToken();
    std::string handle = PortalRequestPath(connection.get(), token);
    PortalResponseSubscription subscription(connection.get(), state);
    subscription.Subscribe(handle);
    const char* method = request.kind == FileDialogKind::kSave ? "SaveFile" : "OpenFile";
    const GVariantPtr reply(g_dbus_connection_call_sync(
        connection.get(), kPortalName, kPortalPath, kFileChooserInterface, method,
        CallParameters(request, token), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
        kCallTimeoutMs, cancellable.get(), &error));
    GErrorPtr callError(error);
    if (!reply) {
        if (!stop.stop_requested()) {
            return unavailable;
        }
        // The dialog may have opened while the call was given up.
        ClosePortalRequest(connection.get(), handle);
        return {};
    }
    const gchar* returned = nullptr;
    g_variant_get(reply.get(), "(&o)", &returned);
    // Portals before handle tokens name the request themselves.
    if (handle != returned) {
        handle = returned;
        subscription.Subscribe(handle);
    }

    {
        const PortalWatch watch(connection.get(), state);
        // The stop callback's wakeup ends a blocking iteration, so a stop is seen without waiting
        // for the portal.
        while (!state.answered && !state.portalGone && !stop.stop_requested()) {
            g_main_context_iteration(context.get(), TRUE);
        }
    }
    if (!state.answered) {
        if (state.portalGone) {
            return unavailable;
        }
        // On a stop, the dialog that may be open is asked to close.
        ClosePortalRequest(connection.get(), handle);
        return {};
    }
    g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
    if (state.response != kPortalResponseSuccess) {
        return {};
    }
    const CString path = ChosenPath(state.results.get());
    return path.empty() ? FileDialogResult{} : ChosenFile(path);
}

// A stand-in for the desktop portal's file chooser on a test's own bus: it owns
// org.freedesktop.portal.Desktop, records each OpenFile and SaveFile call with its options and
// answers through the Response signal of the request object, as a portal does, or keeps the
// dialog open until the caller closes the request.
#pragma once

#include <gio/gio.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "os/stand_in_portal_bus.h"

// Reading its state through Calls, WaitForCalls and WaitForClosed takes lock_, because OnMethod
// fills that state on the bus thread.
class StandInPortal {
public:
    struct Filter {
        std::string name;
        // Pairs of a pattern kind and a pattern, as the filter's a(us) array carries them.
        std::vector<std::pair<uint32_t, std::string>> patterns;

        bool operator==(const Filter&) const = default;
    };

    struct Call {
        std::string method;
        std::string parent;
        std::string title;
        // The caller's handle_token option, or empty if the caller gave none.
        std::string token;
        // The request object path built from the caller's unique name and the token. It is
        // returned to the caller and is the path the Response signal is sent from.
        std::string handle;
        bool modal = false;
        std::vector<Filter> filters;
        Filter currentFilter;
        std::string currentName;
    };

    explicit StandInPortal(std::string address)
        : bus_(std::move(address), kIntrospection, &kVtable, this) {}

    ~StandInPortal() { Stop(); }
    StandInPortal(const StandInPortal&) = delete;
    StandInPortal& operator=(const StandInPortal&) = delete;

    // Whether the portal's name is owned on the bus.
    bool Ready() const { return bus_.Ready(); }

    // The next dialogs end with this response (0 chosen, 1 cancelled, 2 other) and files.
    void Answer(uint32_t response, std::vector<std::string> uris) {
        // Answer also ends KeepOpen, so the next dialogs get an answer again.
        const std::lock_guard guard(lock_);
        response_ = response;
        uris_ = std::move(uris);
        keepOpen_ = false;
    }
    // The next dialogs stay open until their request is closed.
    void KeepOpen() {
        const std::lock_guard guard(lock_);
        keepOpen_ = true;
    }

    // Waits at most kTimeout until at least count calls are recorded, and returns false on
    // timeout. A call is recorded only after its reply and any signal have been sent.
    bool WaitForCalls(size_t count) {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, kTimeout, [&] { return calls_.size() >= count; });
    }
    // Counts Close calls on request objects kept open by KeepOpen.
    bool WaitForClosed(int count) {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, kTimeout, [&] { return closed_ >= count; });
    }
    // Returns a copy, taken under the lock, because the bus thread may append at the same time.
    std::vector<Call> Calls() const {
        const std::lock_guard guard(lock_);
        return calls_;
    }

    // Leaves the bus, as a portal that ends.
    void Stop() { bus_.Stop(); }

private:
    static constexpr auto kTimeout = StandInPortalBus::kTimeout;
    // Interface 0 (FileChooser) is served on the portal object by the bus. Interface 1 (Request)
    // is registered here for each dialog kept open.
    static constexpr const char* kIntrospection =
        "<node>"
        "<interface name='org.freedesktop.portal.FileChooser'>"
        "<method name='OpenFile'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
        "<method name='SaveFile'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
        "</interface>"
        "<interface name='org.freedesktop.portal.Request'><method name='Close'/></interface>"
        "</node>";

    // Reads a (sa(us)) filter. The & formats borrow strings from the variant, so they are copied
    // into std::string before the iterator is freed.
    static Filter ReadFilter(GVariant* value) {
        Filter filter;
        const gchar* name = nullptr;
        GVariantIter* patterns = nullptr;
        g_variant_get(value, "(&sa(us))", &name, &patterns);
        filter.name = name;
        guint32 kind = 0;
        const gchar* pattern = nullptr;
        while (g_variant_iter_loop(patterns, "(u&s)", &kind, &pattern)) {
            filter.patterns.emplace_back(kind, pattern);
        }
        g_variant_iter_free(patterns);
        return filter;
    }

    // parameters is (parent, title, options). Any option the caller left out keeps its default: an
    // empty string, false, or no filters.
    static Call ReadCall(const gchar* method, GVariant* parameters) {
        Call call;
        call.method = method;
        const gchar* parent = nullptr;
        const gchar* title = nullptr;
        GVariant* options = nullptr;
        // The @ format returns a new reference to options, which is released at the end of this
        // method.
        g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
        call.parent = parent;
        call.title = title;
        const gchar* text = nullptr;
        if (g_variant_lookup(options, "handle_token", "&s", &text)) {
            call.token = text;
        }
        if (g_variant_lookup(options, "current_name", "&s", &text)) {
            call.currentName = text;
        }
        gboolean modal = FALSE;
        if (g_variant_lookup(options, "modal", "b", &modal)) {
            call.modal = modal != FALSE;
        }
        // g_variant_lookup_value returns null if the key is missing or its value has a different
        // type, so badly typed filters are treated as absent.
        if (GVariant* filters =
                g_variant_lookup_value(options, "filters", G_VARIANT_TYPE("a(sa(us))"))) {
            for (gsize i = 0; i < g_variant_n_children(filters); ++i) {
                GVariant* filter = g_variant_get_child_value(filters, i);
                call.filters.push_back(ReadFilter(filter));
                g_variant_unref(filter);
            }
            g_variant_unref(filters);
        }
        if (GVariant* current =
                g_variant_lookup_value(options, "current_filter", G_VARIANT_TYPE("(sa(us))"))) {
            call.currentFilter = ReadFilter(current);
            g_variant_unref(current);
        }
        g_variant_unref(options);
        return call;
    }

    // Runs on the bus thread for FileChooser calls on the portal object and for Close on request
    // objects kept open.
    static void OnMethod(GDBusConnection* connection, const gchar* sender, const gchar* path,
                         const gchar* interface, const gchar* method, GVariant* parameters,
                         GDBusMethodInvocation* invocation, gpointer data) {
        auto& self = *static_cast<StandInPortal*>(data);
        // A Close gets an empty reply first; only then is closed_ counted and the waiters woken.
        if (g_strcmp0(interface, "org.freedesktop.portal.Request") == 0) {
            g_dbus_method_invocation_return_value(invocation, nullptr);
            std::lock_guard guard(self.lock_);
            ++self.closed_;
            self.changed_.notify_all();
            static_cast<void>(path);
            return;
        }
        Call call = ReadCall(method, parameters);
        call.handle = StandInPortalBus::RequestPath(sender, call.token);
        bool keepOpen = false;
        uint32_t response = 0;
        std::vector<std::string> uris;
        {
            std::lock_guard guard(self.lock_);
            keepOpen = self.keepOpen_;
            response = self.response_;
            uris = self.uris_;
        }
        // Registers the request object with the Request interface and the same table, so the
        // caller's Close comes back to this method. The registration id is not kept.
        if (keepOpen) {
            g_dbus_connection_register_object(connection, call.handle.c_str(),
                                              self.bus_.Interface(1), &kVtable, data, nullptr,
                                              nullptr);
        }
        // The handle is returned before any Response is sent, so the caller learns the request
        // path before the signal arrives.
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(o)", call.handle.c_str()));
        if (!keepOpen) {
            GVariantBuilder files;
            g_variant_builder_init(&files, G_VARIANT_TYPE("as"));
            for (const std::string& uri : uris) {
                g_variant_builder_add(&files, "s", uri.c_str());
            }
            GVariantBuilder results;
            g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
            g_variant_builder_add(&results, "{sv}", "uris", g_variant_builder_end(&files));
            // The signal goes only to the caller. Its results carry the URIs under "uris" as an
            // array of strings, and passing &results to g_variant_new ends that builder.
            g_dbus_connection_emit_signal(connection, sender, call.handle.c_str(),
                                          "org.freedesktop.portal.Request", "Response",
                                          g_variant_new("(ua{sv})", response, &results), nullptr);
        }
        // The call is recorded last, so WaitForCalls returning means the reply and any Response
        // have already been sent.
        std::lock_guard guard(self.lock_);
        self.calls_.push_back(std::move(call));
        self.changed_.notify_all();
    }

    // Handles method calls only; there are no property handlers.
    static constexpr GDBusInterfaceVTable kVtable = {OnMethod, nullptr, nullptr, {}};

    // Guards every field from here down to closed_. It is mutable so that Calls() can lock it
    // while being const.
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool keepOpen_ = false;
    uint32_t response_ = 0;
    std::vector<std::string> uris_;
    std::vector<Call> calls_;
    int closed_ = 0;
    // Last: it leaves the bus before what its handlers use goes.
    StandInPortalBus bus_;
};

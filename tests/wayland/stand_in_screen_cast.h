// A stand-in for the desktop portal's screen sharing on a test's own bus: it owns
// org.freedesktop.portal.Desktop and answers CreateSession, SelectSources and Start through the
// Response signal of each request, as a portal does, with one stream (a node the test names),
// a restore token of its own making, and OpenPipeWireRemote with a fresh connection to the
// test's PipeWire server. The user's answer is the test's: allow or decline.
#pragma once

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "os/stand_in_portal_bus.h"

// Portal calls come in through OnMethod, while the test reads and sets state through the public
// methods; the fields from lock_ to closedSessions_ are shared between the two, and each access to
// them takes lock_.
class StandInScreenCast {
public:
    // What SelectSources was given.
    struct Selection {
        // Each field keeps its default when SelectSources' options lack the key, because
        // g_variant_lookup leaves its output untouched for a missing key.
        std::uint32_t types = 0;
        bool multiple = true;
        std::uint32_t cursorMode = 0;
        std::uint32_t persistMode = 0;
        std::string restoreToken;
    };

    // pipewireSocket_ is set before bus_ because members are built in declaration order. The
    // handlers get this as their data, and bus_ gets LeaveSessions to call with its connection.
    StandInScreenCast(std::string address, std::string pipewireSocket)
        : pipewireSocket_(std::move(pipewireSocket)),
          bus_(std::move(address), kIntrospection, &kVtable, this,
               [this](GDBusConnection* connection) { LeaveSessions(connection); }) {}
    // Stops the bus in the destructor body, so it stops while every member its handlers use is
    // still alive.
    ~StandInScreenCast() { Stop(); }
    StandInScreenCast(const StandInScreenCast&) = delete;
    StandInScreenCast& operator=(const StandInScreenCast&) = delete;

    bool Ready() const { return bus_.Ready(); }

    // The stream Start hands out.
    void Offer(std::uint32_t node, int width, int height) {
        const std::lock_guard guard(lock_);
        node_ = node;
        width_ = width;
        height_ = height;
    }
    // Whether the user allows the next requests (response 0) or declines them (response 1).
    void SetAllowed(bool allowed) {
        const std::lock_guard guard(lock_);
        allowed_ = allowed;
    }

    // Returns a copy, with one entry per SelectSources call in the order the calls came.
    std::vector<Selection> Selections() const {
        const std::lock_guard guard(lock_);
        return selections_;
    }
    // The restore tokens handed out, oldest first.
    std::vector<std::string> IssuedTokens() const {
        const std::lock_guard guard(lock_);
        return issued_;
    }
    // Counts Session.Close calls only. Sessions unregistered by LeaveSessions are not counted.
    int ClosedSessions() const {
        const std::lock_guard guard(lock_);
        return closedSessions_;
    }
    // Waits up to kTimeout for OnMethod's notify. It returns true at once if the count is already
    // reached, and false if the time runs out first.
    bool WaitForClosedSessions(int count) {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, kTimeout, [&] { return closedSessions_ >= count; });
    }

    void Stop() { bus_.Stop(); }

private:
    static constexpr auto kTimeout = StandInPortalBus::kTimeout;
    // The order of the interfaces matters: CreateSession asks bus_ for interface 1 when it
    // registers a session object.
    static constexpr const char* kIntrospection =
        "<node>"
        "<interface name='org.freedesktop.portal.ScreenCast'>"
        "<method name='CreateSession'><arg type='a{sv}' direction='in'/>"
        "<arg type='o' direction='out'/></method>"
        "<method name='SelectSources'><arg type='o' direction='in'/>"
        "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
        "<method name='Start'><arg type='o' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
        "<method name='OpenPipeWireRemote'><arg type='o' direction='in'/>"
        "<arg type='a{sv}' direction='in'/><arg type='h' direction='out'/></method>"
        "<property name='AvailableSourceTypes' type='u' access='read'/>"
        "<property name='AvailableCursorModes' type='u' access='read'/>"
        "<property name='version' type='u' access='read'/>"
        "</interface>"
        "<interface name='org.freedesktop.portal.Session'><method name='Close'/></interface>"
        "</node>";

    // "&s" borrows the string inside options, and the returned std::string copies it before the
    // caller unrefs options. A missing key gives an empty string.
    static std::string TokenOf(GVariant* options, const char* key) {
        const gchar* token = nullptr;
        return g_variant_lookup(options, key, "&s", &token) ? token : "";
    }

    // Gives a new connected socket for OpenPipeWireRemote, or -1 (with the socket closed) if
    // connect fails. address is zeroed and at most size-1 bytes are copied, so sun_path stays
    // terminated even for a path that is too long.
    int ConnectPipeWire() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, pipewireSocket_.c_str(), sizeof address.sun_path - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

    // The signal goes only to the caller (sender is the destination), on the request's own path.
    // "@a{sv}" takes results, which comes from g_variant_builder_end, into the signal's body.
    void Respond(GDBusConnection* connection, const gchar* sender, const std::string& handle,
                 std::uint32_t response, GVariant* results) {
        g_dbus_connection_emit_signal(connection, sender, handle.c_str(),
                                      "org.freedesktop.portal.Request", "Response",
                                      g_variant_new("(u@a{sv})", response, results), nullptr);
    }

    // Dispatches by interface, then by method name. Any ScreenCast call other than the first three
    // is handled as OpenPipeWireRemote. Each request method returns the handle before it emits
    // Response, so the caller gets the reply before the signal.
    static void OnMethod(GDBusConnection* connection, const gchar* sender, const gchar* path,
                         const gchar* interface, const gchar* method, GVariant* parameters,
                         GDBusMethodInvocation* invocation, gpointer data) {
        auto& self = *static_cast<StandInScreenCast*>(data);
        // Replies first, then drops the session object. For a path that is not in sessions_,
        // TakeSession gives 0. Then it counts the close and wakes WaitForClosedSessions.
        if (g_strcmp0(interface, "org.freedesktop.portal.Session") == 0) {
            g_dbus_method_invocation_return_value(invocation, nullptr);
            g_dbus_connection_unregister_object(connection, self.TakeSession(path));
            const std::lock_guard guard(self.lock_);
            ++self.closedSessions_;
            self.changed_.notify_all();
            return;
        }
        // A request's handle is this base plus the caller's handle_token. For example, token "t1"
        // gives ".../request/<sender part>/t1".
        const std::string requestBase =
            "/org/freedesktop/portal/desktop/request/" + StandInPortalBus::SenderPart(sender) + "/";
        // Each branch either ends this builder into a Response or clears it, as OpenPipeWireRemote
        // does, since that call has no Response.
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        if (g_strcmp0(method, "CreateSession") == 0) {
            // The options are child 0 here, 1 in SelectSources and 2 in Start, matching the
            // argument positions in kIntrospection.
            GVariant* options = g_variant_get_child_value(parameters, 0);
            const std::string handle = requestBase + TokenOf(options, "handle_token");
            const std::string session = "/org/freedesktop/portal/desktop/session/" +
                                        StandInPortalBus::SenderPart(sender) + "/" +
                                        TokenOf(options, "session_handle_token");
            g_variant_unref(options);
            // Registers the session with the same vtable and data, so Close on it comes back into
            // OnMethod. The id is kept so TakeSession and LeaveSessions can unregister it.
            const guint id = g_dbus_connection_register_object(connection, session.c_str(),
                                                               self.bus_.Interface(1), &kVtable,
                                                               data, nullptr, nullptr);
            {
                const std::lock_guard guard(self.lock_);
                self.sessions_.emplace_back(session, id);
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
            g_variant_builder_add(&results, "{sv}", "session_handle",
                                  g_variant_new_string(session.c_str()));
            self.Respond(connection, sender, handle, 0, g_variant_builder_end(&results));
            return;
        }
        if (g_strcmp0(method, "SelectSources") == 0) {
            GVariant* options = g_variant_get_child_value(parameters, 1);
            const std::string handle = requestBase + TokenOf(options, "handle_token");
            Selection selection;
            g_variant_lookup(options, "types", "u", &selection.types);
            // "b" writes a gboolean, not a bool, so it is read into one first. It starts as TRUE,
            // so a missing "multiple" counts as true.
            gboolean multiple = TRUE;
            g_variant_lookup(options, "multiple", "b", &multiple);
            selection.multiple = multiple != FALSE;
            g_variant_lookup(options, "cursor_mode", "u", &selection.cursorMode);
            g_variant_lookup(options, "persist_mode", "u", &selection.persistMode);
            selection.restoreToken = TokenOf(options, "restore_token");
            g_variant_unref(options);
            {
                const std::lock_guard guard(self.lock_);
                self.selections_.push_back(selection);
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
            // Always answers 0 with empty results, whatever allowed_ is.
            self.Respond(connection, sender, handle, 0, g_variant_builder_end(&results));
            return;
        }
        if (g_strcmp0(method, "Start") == 0) {
            GVariant* options = g_variant_get_child_value(parameters, 2);
            const std::string handle = requestBase + TokenOf(options, "handle_token");
            g_variant_unref(options);
            // Copies the shared state under the lock, then builds the variants and sends the
            // signal outside it.
            bool allowed = false;
            std::uint32_t node = 0;
            int width = 0;
            int height = 0;
            std::string token;
            {
                const std::lock_guard guard(self.lock_);
                allowed = self.allowed_;
                node = self.node_;
                width = self.width_;
                height = self.height_;
                if (allowed) {
                    // A declined Start issues no token and does not advance the count. So after
                    // two allowed Starts and one declined Start, the next allowed Start gives
                    // "restore-3".
                    token = "restore-" + std::to_string(self.issued_.size() + 1);
                    self.issued_.push_back(token);
                }
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
            if (allowed) {
                // Builds exactly one stream: the offered node, with a "size" property of (width,
                // height). Passing &properties makes the builder for the array end in place.
                GVariantBuilder properties;
                g_variant_builder_init(&properties, G_VARIANT_TYPE_VARDICT);
                g_variant_builder_add(&properties, "{sv}", "size",
                                      g_variant_new("(ii)", width, height));
                GVariantBuilder streams;
                g_variant_builder_init(&streams, G_VARIANT_TYPE("a(ua{sv})"));
                g_variant_builder_add(&streams, "(ua{sv})", node, &properties);
                g_variant_builder_add(&results, "{sv}", "streams", g_variant_builder_end(&streams));
                g_variant_builder_add(&results, "{sv}", "restore_token",
                                      g_variant_new_string(token.c_str()));
            }
            // When declined, the answer is 1 and the results are empty.
            self.Respond(connection, sender, handle, allowed ? 0 : 1,
                         g_variant_builder_end(&results));
            return;
        }
        // OpenPipeWireRemote.
        g_variant_builder_clear(&results);
        // g_unix_fd_list_append duplicates fd, so the local copy is closed right away. The reply's
        // "h" is the index of that copy in the list.
        GUnixFDList* fds = g_unix_fd_list_new();
        const int fd = self.ConnectPipeWire();
        const gint index = g_unix_fd_list_append(fds, fd, nullptr);
        close(fd);
        g_dbus_method_invocation_return_value_with_unix_fd_list(invocation,
                                                                g_variant_new("(h)", index), fds);
        g_object_unref(fds);
    }

    // Answers only by name. Any name other than "version" and "AvailableSourceTypes" gets 7.
    static GVariant* OnProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar* name, GError**, gpointer) {
        if (g_strcmp0(name, "version") == 0) {
            return g_variant_new_uint32(4);
        }
        // Monitors and windows; pointer hidden, embedded or as metadata.
        return g_variant_new_uint32(g_strcmp0(name, "AvailableSourceTypes") == 0 ? 3 : 7);
    }

    // Removes the first entry with this path and gives its registration id, or gives 0 if none
    // matches.
    guint TakeSession(const std::string& path) {
        const std::lock_guard guard(lock_);
        for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
            if (it->first == path) {
                const guint id = it->second;
                sessions_.erase(it);
                return id;
            }
        }
        return 0;
    }

    // The sessions still open when the portal leaves the bus.
    void LeaveSessions(GDBusConnection* connection) {
        const std::lock_guard guard(lock_);
        for (const auto& [path, id] : sessions_) {
            g_dbus_connection_unregister_object(connection, id);
        }
    }

    // No set_property handler is given: every property is read-only.
    static constexpr GDBusInterfaceVTable kVtable = {OnMethod, OnProperty, nullptr, {}};

    const std::string pipewireSocket_;

    // mutable, so the const getters can lock it.
    mutable std::mutex lock_;
    // Notified each time closedSessions_ goes up.
    std::condition_variable changed_;
    bool allowed_ = true;
    std::uint32_t node_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<Selection> selections_;
    std::vector<std::string> issued_;
    // Each open session's object path with its registration id, in the order the sessions were
    // created.
    std::vector<std::pair<std::string, guint>> sessions_;
    int closedSessions_ = 0;
    // Last: it leaves the bus before what its handlers use goes.
    StandInPortalBus bus_;
};

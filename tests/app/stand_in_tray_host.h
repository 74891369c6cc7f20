// A stand-in for the desktop's tray on a test's own bus: the item watcher
// (org.kde.StatusNotifierWatcher) with a host registered, which records the items that
// register, and the calls a tray makes on an item (its properties, Activate, ContextMenu, the bus
// menu).
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "os/bus_connection.h"
#include "os/glib_handles.h"

// Acts as a tray on its own bus connection. It registers the watcher object and claims the
// watcher's well-known name, then records each item that registers under `lock_` and signals
// `changed_`. The remaining public methods are synchronous calls from this connection to an item,
// as a tray would make them.
class StandInTrayHost {
public:
    // If the bus cannot be opened, the constructor returns with `ready_` still false and nothing
    // registered.
    explicit StandInTrayHost(const std::string& address) {
        if (!bus_.Open(address)) {
            return;
        }
        bus_.Run([this] {
            // The node and vtable are static: they are parsed once and shared by every instance.
            // `interfaces[0]` is the single interface that `kIntrospection` declares.
            static GDBusNodeInfo* const node =
                g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
            static const GDBusInterfaceVTable table{OnMethod, OnProperty, nullptr, {}};
            object_ = g_dbus_connection_register_object(bus_.Get(), "/StatusNotifierWatcher",
                                                        node->interfaces[0], &table, this, nullptr,
                                                        nullptr);
        });
        // Owned at once, so the item that starts next finds the watcher.
        const GVariantPtr reply(g_dbus_connection_call_sync(
            bus_.Get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.kde.StatusNotifierWatcher", 4u),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallMs, nullptr, nullptr));
        // `ready_` holds when `RequestName` returned a reply; flag 4 asks the bus not to queue the
        // request.
        ready_ = reply != nullptr;
    }
    // The destructor unregisters the object before closing, so no method or property callback can
    // reach a destroyed `this`. An id of 0 means registration never happened.
    ~StandInTrayHost() {
        if (bus_.IsOpen()) {
            bus_.Run([this] {
                if (object_ != 0) {
                    g_dbus_connection_unregister_object(bus_.Get(), object_);
                }
            });
        }
        bus_.Close();
    }
    // Copying is deleted because the registered object's user data is `this`.
    StandInTrayHost(const StandInTrayHost&) = delete;
    StandInTrayHost& operator=(const StandInTrayHost&) = delete;

    bool Ready() const { return ready_; }

    // The bus name of the first item that registers, waiting ten seconds at most.
    std::optional<std::string> WaitForItem() {
        std::unique_lock guard(lock_);
        if (!changed_.wait_for(guard, std::chrono::seconds(10),
                               [this] { return !items_.empty(); })) {
            return std::nullopt;
        }
        return items_.front();
    }
    // Counts every registration call, repeats from the same item included, since nothing removes
    // duplicates.
    size_t Registrations() const {
        const std::lock_guard guard(lock_);
        return items_.size();
    }

    // A property of the item, as the tray reads it.
    GVariantPtr ItemProperty(const std::string& item, const char* name) {
        GVariantPtr reply(Call(item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties",
                               "Get", g_variant_new("(ss)", "org.kde.StatusNotifierItem", name)));
        if (reply == nullptr) {
            return nullptr;
        }
        GVariant* value = nullptr;
        g_variant_get(reply.get(), "(v)", &value);
        return GVariantPtr(value);
    }
    // Sends a click at (10, 10); true when the item answered without error.
    bool Activate(const std::string& item) {
        return Call(item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate",
                    g_variant_new("(ii)", 10, 10)) != nullptr;
    }
    // A right click on the icon: the item shows its own menu.
    bool ContextMenu(const std::string& item) {
        return Call(item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "ContextMenu",
                    g_variant_new("(ii)", 10, 10)) != nullptr;
    }
    // The labels of the bus menu's entries with their ids.
    std::vector<std::pair<int, std::string>> MenuEntries(const std::string& item) {
        std::vector<std::pair<int, std::string>> entries;
        const GVariantPtr reply(
            Call(item, "/MenuBar", "com.canonical.dbusmenu", "GetLayout",
                 g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0))));
        if (reply == nullptr) {
            return entries;
        }
        GVariant* layout = g_variant_get_child_value(reply.get(), 1);
        GVariant* children = g_variant_get_child_value(layout, 2);
        for (gsize i = 0; i < g_variant_n_children(children); ++i) {
            GVariant* boxed = g_variant_get_child_value(children, i);
            GVariant* child = g_variant_get_variant(boxed);
            gint id = 0;
            GVariant* properties = nullptr;
            g_variant_get(child, "(i@a{sv}av)", &id, &properties, nullptr);
            const gchar* label = "";
            // "&s" borrows the string from `properties`, so `emplace_back` copies it into a
            // std::string before `properties` is released.
            g_variant_lookup(properties, "label", "&s", &label);
            entries.emplace_back(id, label);
            g_variant_unref(properties);
            g_variant_unref(child);
            g_variant_unref(boxed);
        }
        g_variant_unref(children);
        g_variant_unref(layout);
        return entries;
    }
    // Sends a "clicked" event with int32 0 as data and timestamp 0; true when the item answered.
    bool ClickMenuEntry(const std::string& item, int id) {
        return Call(item, "/MenuBar", "com.canonical.dbusmenu", "Event",
                    g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u)) != nullptr;
    }

private:
    // The timeout, in milliseconds, for every synchronous call this host makes, `RequestName`
    // included.
    static constexpr int kCallMs = 5000;
    // The watcher interface that items call to register and whose properties they read to find a
    // host.
    static constexpr const char* kIntrospection =
        "<node><interface name='org.kde.StatusNotifierWatcher'>"
        "<method name='RegisterStatusNotifierItem'><arg type='s' direction='in'/></method>"
        "<method name='RegisterStatusNotifierHost'><arg type='s' direction='in'/></method>"
        "<property name='RegisteredStatusNotifierItems' type='as' access='read'/>"
        "<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
        "<property name='ProtocolVersion' type='i' access='read'/>"
        "</interface></node>";

    // Gives null on an error or a timeout and discards the error; the parameters are passed
    // straight to the call.
    GVariantPtr Call(const std::string& item, const char* path, const char* interface,
                     const char* method, GVariant* parameters) {
        return GVariantPtr(g_dbus_connection_call_sync(
            bus_.Get(), item.c_str(), path, interface, method, parameters, nullptr,
            G_DBUS_CALL_FLAGS_NONE, kCallMs, nullptr, nullptr));
    }

    // Only `RegisterStatusNotifierItem` is recorded, as the string the item sent.
    // `RegisterStatusNotifierHost` and any other method get an empty reply and change nothing.
    static void OnMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                         const gchar* method, GVariant* parameters,
                         GDBusMethodInvocation* invocation, gpointer data) {
        auto& self = *static_cast<StandInTrayHost*>(data);
        if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
            const gchar* service = nullptr;
            g_variant_get(parameters, "(&s)", &service);
            const std::lock_guard guard(self.lock_);
            self.items_.emplace_back(service);
            self.changed_.notify_all();
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    // `IsStatusNotifierHostRegistered` is always TRUE, so items act as if a tray shows them. Any
    // other property is answered with the list of registered items; the pointers into `items_`
    // stay valid because the lock is held while `g_variant_new_strv` builds the array.
    static GVariant* OnProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar* property, GError**, gpointer data) {
        auto& self = *static_cast<StandInTrayHost*>(data);
        if (g_strcmp0(property, "IsStatusNotifierHostRegistered") == 0) {
            return g_variant_new_boolean(TRUE);
        }
        if (g_strcmp0(property, "ProtocolVersion") == 0) {
            return g_variant_new_int32(0);
        }
        const std::lock_guard guard(self.lock_);
        std::vector<const gchar*> items;
        for (const std::string& item : self.items_) {
            items.push_back(item.c_str());
        }
        return g_variant_new_strv(items.data(), static_cast<gssize>(items.size()));
    }

    BusConnection bus_;
    // Holds the registration id; 0 until the constructor's registration succeeds.
    unsigned object_ = 0;
    bool ready_ = false;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> items_;
};

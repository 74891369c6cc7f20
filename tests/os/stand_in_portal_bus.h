// What the stand-ins for the desktop portal share: on a test's own bus and in a thread of its
// own, a connection that owns org.freedesktop.portal.Desktop and serves the portal object
// (/org/freedesktop/portal/desktop) with the first interface of the stand-in's introspection,
// its calls going to the stand-in's table; and the object paths a portal makes for a caller.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

class StandInPortalBus {
public:
    static constexpr auto kTimeout = std::chrono::seconds(10);

    // Joins the bus at `address` and waits until the name is owned or refused. `data` is given
    // to the table's handlers; `beforeLeaving` runs on the bus thread before the connection
    // closes (the stand-in unregisters its own objects there).
    StandInPortalBus(std::string address, const char* introspection,
                     const GDBusInterfaceVTable* vtable, gpointer data,
                     std::function<void(GDBusConnection*)> beforeLeaving = {})
        : address_(std::move(address)),
          node_(g_dbus_node_info_new_for_xml(introspection, nullptr)),
          vtable_(vtable),
          data_(data),
          beforeLeaving_(std::move(beforeLeaving)) {
        thread_ = std::thread([this] { Run(); });
        std::unique_lock lock(lock_);
        changed_.wait_for(lock, kTimeout, [this] { return started_; });
    }
    ~StandInPortalBus() {
        Stop();
        g_dbus_node_info_unref(node_);
    }
    StandInPortalBus(const StandInPortalBus&) = delete;
    StandInPortalBus& operator=(const StandInPortalBus&) = delete;

    // Whether the portal's name is owned on the bus.
    bool Ready() const {
        const std::lock_guard guard(lock_);
        return ready_;
    }

    // Leaves the bus, as a portal that ends.
    void Stop() {
        if (!thread_.joinable()) {
            return;
        }
        {
            const std::lock_guard guard(lock_);
            stopping_ = true;
            if (context_ != nullptr) {
                g_main_context_wakeup(context_);
            }
        }
        thread_.join();
    }

    // Interface `index` of the introspection, for the objects the stand-in adds.
    GDBusInterfaceInfo* Interface(int index) const { return node_->interfaces[index]; }

    // A caller's unique name as portals put it in object paths: without the colon, dots as
    // underscores.
    static std::string SenderPart(const std::string& sender) {
        std::string name = sender.substr(sender.front() == ':' ? 1 : 0);
        for (char& c : name) {
            c = c == '.' ? '_' : c;
        }
        return name;
    }
    // The request object a portal makes for a caller's handle token.
    static std::string RequestPath(const std::string& sender, const std::string& token) {
        return "/org/freedesktop/portal/desktop/request/" + SenderPart(sender) + "/" + token;
    }

private:
    static void OnAcquired(GDBusConnection*, const gchar*, gpointer data) {
        static_cast<StandInPortalBus*>(data)->Started(true);
    }
    static void OnLost(GDBusConnection*, const gchar*, gpointer data) {
        static_cast<StandInPortalBus*>(data)->Started(false);
    }
    void Started(bool owned) {
        const std::lock_guard guard(lock_);
        ready_ = ready_ || owned;
        started_ = true;
        changed_.notify_all();
    }

    void Run() {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        {
            const std::lock_guard guard(lock_);
            context_ = context;
        }
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        guint owner = 0;
        guint registration = 0;
        if (connection != nullptr) {
            registration =
                g_dbus_connection_register_object(connection, "/org/freedesktop/portal/desktop",
                                                  Interface(0), vtable_, data_, nullptr, nullptr);
            owner = g_bus_own_name_on_connection(connection, "org.freedesktop.portal.Desktop",
                                                 G_BUS_NAME_OWNER_FLAGS_NONE, OnAcquired, OnLost,
                                                 this, nullptr);
        } else {
            Started(false);
        }
        for (;;) {
            {
                const std::lock_guard guard(lock_);
                if (stopping_) {
                    break;
                }
            }
            g_main_context_iteration(context, TRUE);
        }
        if (connection != nullptr) {
            if (beforeLeaving_) {
                beforeLeaving_(connection);
            }
            g_bus_unown_name(owner);
            g_dbus_connection_unregister_object(connection, registration);
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_pop_thread_default(context);
        {
            const std::lock_guard guard(lock_);
            context_ = nullptr;
        }
        g_main_context_unref(context);
    }

    const std::string address_;
    GDBusNodeInfo* const node_;
    const GDBusInterfaceVTable* const vtable_;
    const gpointer data_;
    const std::function<void(GDBusConnection*)> beforeLeaving_;
    std::thread thread_;

    mutable std::mutex lock_;
    std::condition_variable changed_;
    GMainContext* context_ = nullptr;
    bool started_ = false;
    bool ready_ = false;
    bool stopping_ = false;
};

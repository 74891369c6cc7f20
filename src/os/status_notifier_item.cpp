#include "os/status_notifier_item.h"

#include <unistd.h>

#include <atomic>
#include <utility>

namespace {

constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr int kCallTimeoutMs = 5000;

constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg name="parentId" type="i" direction="in"/>
      <arg name="recursionDepth" type="i" direction="in"/>
      <arg name="propertyNames" type="as" direction="in"/>
      <arg name="revision" type="u" direction="out"/>
      <arg name="layout" type="(ia{sv}av)" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg name="ids" type="ai" direction="in"/>
      <arg name="propertyNames" type="as" direction="in"/>
      <arg name="properties" type="a(ia{sv})" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg name="id" type="i" direction="in"/>
      <arg name="name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="Event">
      <arg name="id" type="i" direction="in"/>
      <arg name="eventId" type="s" direction="in"/>
      <arg name="data" type="v" direction="in"/>
      <arg name="timestamp" type="u" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg name="events" type="a(isvu)" direction="in"/>
      <arg name="idErrors" type="ai" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg name="id" type="i" direction="in"/>
      <arg name="needUpdate" type="b" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg name="ids" type="ai" direction="in"/>
      <arg name="updatesNeeded" type="ai" direction="out"/>
      <arg name="idErrors" type="ai" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg name="updatedProps" type="a(ia{sv})"/>
      <arg name="removedProps" type="a(ias)"/>
    </signal>
    <signal name="LayoutUpdated"><arg name="revision" type="u"/><arg name="parent" type="i"/></signal>
    <signal name="ItemActivationRequested"><arg name="id" type="i"/><arg name="timestamp" type="u"/></signal>
  </interface>
</node>)xml";

GDBusNodeInfo* Introspection() {
    static GDBusNodeInfo* const info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    return info;
}

std::string Utf8(const CString& text) {
    return WideToUtf8(text);
}

GVariant* PixmapsVariant(const std::vector<TrayPixmap>& pixmaps) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
    for (const TrayPixmap& pixmap : pixmaps) {
        // ARGB32 in network byte order.
        std::vector<guchar> bytes;
        bytes.reserve(pixmap.pixels.size() * 4);
        for (const std::uint32_t argb : pixmap.pixels) {
            for (const int shift : {24, 16, 8, 0}) {
                bytes.push_back(static_cast<guchar>(argb >> shift));
            }
        }
        GVariant* data = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(),
                                                   sizeof(guchar));
        g_variant_builder_add(&builder, "(ii@ay)", pixmap.width, pixmap.height, data);
    }
    return g_variant_builder_end(&builder);
}

// One menu entry (or the root, id 0, with the entries as its children).
GVariant* MenuItemVariant(int id, const CString* label, GVariant** children, size_t count) {
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE_VARDICT);
    if (label != nullptr) {
        g_variant_builder_add(&properties, "{sv}", "label",
                              g_variant_new_string(Utf8(*label).c_str()));
        g_variant_builder_add(&properties, "{sv}", "enabled", g_variant_new_boolean(TRUE));
        g_variant_builder_add(&properties, "{sv}", "visible", g_variant_new_boolean(TRUE));
    } else {
        g_variant_builder_add(&properties, "{sv}", "children-display",
                              g_variant_new_string("submenu"));
    }
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("av"));
    for (size_t i = 0; i < count; ++i) {
        g_variant_builder_add(&list, "v", children[i]);
    }
    return g_variant_new("(ia{sv}av)", id, &properties, &list);
}

using Shared = StatusNotifierItem::Shared;

Shared& Of(gpointer data) {
    return **static_cast<std::shared_ptr<Shared>*>(data);
}

// Every callback holds its own reference to the shared state.
gpointer NewReference(const std::shared_ptr<Shared>& shared) {
    return new std::shared_ptr<Shared>(shared);
}

void DropReference(gpointer data) {
    delete static_cast<std::shared_ptr<Shared>*>(data);
}

GVariant* LayoutVariant(const std::vector<TrayMenuEntry>& menu, int parent) {
    std::vector<GVariant*> children;
    if (parent == 0) {
        for (const TrayMenuEntry& entry : menu) {
            children.push_back(MenuItemVariant(entry.id, &entry.label, nullptr, 0));
        }
        return MenuItemVariant(0, nullptr, children.data(), children.size());
    }
    for (const TrayMenuEntry& entry : menu) {
        if (entry.id == parent) {
            return MenuItemVariant(entry.id, &entry.label, nullptr, 0);
        }
    }
    return nullptr;
}

void SetHostPresent(Shared& shared, bool present) {
    const std::lock_guard guard(shared.lock);
    shared.hostPresent = present;
}

void ItemCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
              GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    Shared& shared = Of(data);
    TrayEvents events;
    {
        const std::lock_guard guard(shared.lock);
        events = shared.events;
    }
    const std::string name = method;
    // Answered first, so the desktop never waits for the program.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (name == "Activate" || name == "SecondaryActivate" || name == "ContextMenu") {
        gint x = 0;
        gint y = 0;
        g_variant_get(parameters, "(ii)", &x, &y);
        const auto& handler = name == "ContextMenu" ? events.contextMenu : events.activate;
        if (handler) {
            handler(x, y);
        }
    }
}

GVariant* ItemProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* property, GError**, gpointer data) {
    Shared& shared = Of(data);
    const std::lock_guard guard(shared.lock);
    const TrayIconInfo& info = shared.info;
    const std::string name = property;
    if (name == "Category") {
        return g_variant_new_string("ApplicationStatus");
    }
    if (name == "Id") {
        return g_variant_new_string(Utf8(info.id).c_str());
    }
    if (name == "Title") {
        return g_variant_new_string(Utf8(info.title).c_str());
    }
    if (name == "Status") {
        return g_variant_new_string("Active");
    }
    if (name == "WindowId") {
        return g_variant_new_int32(0);
    }
    if (name == "IconName") {
        return g_variant_new_string(Utf8(info.iconName).c_str());
    }
    if (name == "IconPixmap") {
        return PixmapsVariant(info.pixmaps);
    }
    if (name == "OverlayIconName" || name == "AttentionIconName") {
        return g_variant_new_string("");
    }
    if (name == "ToolTip") {
        return g_variant_new("(s@a(iiay)ss)", Utf8(info.iconName).c_str(), PixmapsVariant({}),
                             Utf8(info.title).c_str(), "");
    }
    if (name == "ItemIsMenu") {
        return g_variant_new_boolean(FALSE);
    }
    if (name == "Menu") {
        return g_variant_new_object_path(StatusNotifierItem::kMenuPath);
    }
    return nullptr;
}

// The ids of the entries a dbusmenu Event or EventGroup call clicked.
std::vector<int> ClickedEntries(const std::string& method, GVariant* parameters) {
    std::vector<int> clicked;
    if (method == "Event") {
        gint id = 0;
        const gchar* event = nullptr;
        GVariant* eventData = nullptr;
        guint32 timestamp = 0;
        g_variant_get(parameters, "(i&svu)", &id, &event, &eventData, &timestamp);
        if (std::string(event) == "clicked") {
            clicked.push_back(id);
        }
        g_variant_unref(eventData);
        return clicked;
    }
    GVariantIter* entries = nullptr;
    g_variant_get(parameters, "(a(isvu))", &entries);
    gint id = 0;
    const gchar* event = nullptr;
    GVariant* eventData = nullptr;
    guint32 timestamp = 0;
    while (g_variant_iter_next(entries, "(i&svu)", &id, &event, &eventData, &timestamp)) {
        if (std::string(event) == "clicked") {
            clicked.push_back(id);
        }
        g_variant_unref(eventData);
    }
    g_variant_iter_free(entries);
    return clicked;
}

GVariant* GroupProperties(const std::vector<TrayMenuEntry>& menu, GVariant* parameters) {
    GVariantBuilder result;
    g_variant_builder_init(&result, G_VARIANT_TYPE("a(ia{sv})"));
    GVariantIter* ids = nullptr;
    g_variant_get(parameters, "(aias)", &ids, nullptr);
    gint id = 0;
    while (g_variant_iter_next(ids, "i", &id)) {
        for (const TrayMenuEntry& entry : menu) {
            if (entry.id == id) {
                GVariantBuilder properties;
                g_variant_builder_init(&properties, G_VARIANT_TYPE_VARDICT);
                g_variant_builder_add(&properties, "{sv}", "label",
                                      g_variant_new_string(Utf8(entry.label).c_str()));
                g_variant_builder_add(&result, "(ia{sv})", id, &properties);
            }
        }
    }
    g_variant_iter_free(ids);
    return g_variant_new("(a(ia{sv}))", &result);
}

void MenuCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
              GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    Shared& shared = Of(data);
    const std::string name = method;
    std::vector<TrayMenuEntry> menu;
    unsigned revision = 0;
    TrayEvents events;
    {
        const std::lock_guard guard(shared.lock);
        menu = shared.info.menu;
        revision = shared.menuRevision;
        events = shared.events;
    }
    if (name == "GetLayout") {
        gint parent = 0;
        gint depth = 0;
        g_variant_get(parameters, "(iias)", &parent, &depth, nullptr);
        GVariant* layout = LayoutVariant(menu, parent);
        if (layout == nullptr) {
            g_dbus_method_invocation_return_dbus_error(invocation, "com.canonical.dbusmenu.Error",
                                                       "No such menu entry");
            return;
        }
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(u@(ia{sv}av))", revision, layout));
    } else if (name == "GetGroupProperties") {
        g_dbus_method_invocation_return_value(invocation, GroupProperties(menu, parameters));
    } else if (name == "GetProperty") {
        gint id = 0;
        const gchar* property = nullptr;
        g_variant_get(parameters, "(i&s)", &id, &property);
        for (const TrayMenuEntry& entry : menu) {
            if (entry.id == id && std::string(property) == "label") {
                g_dbus_method_invocation_return_value(
                    invocation,
                    g_variant_new("(v)", g_variant_new_string(Utf8(entry.label).c_str())));
                return;
            }
        }
        g_dbus_method_invocation_return_dbus_error(invocation, "com.canonical.dbusmenu.Error",
                                                   "No such property");
    } else if (name == "Event" || name == "EventGroup") {
        const std::vector<int> clicked = ClickedEntries(name, parameters);
        g_dbus_method_invocation_return_value(
            invocation, name == "Event" ? nullptr : g_variant_new("(ai)", nullptr));
        for (const int id : clicked) {
            for (const TrayMenuEntry& entry : menu) {
                if (entry.id == id && events.menuEntry) {
                    events.menuEntry(id);
                }
            }
        }
    } else if (name == "AboutToShow") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    } else if (name == "AboutToShowGroup") {
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(aiai)", nullptr, nullptr));
    } else {
        g_dbus_method_invocation_return_dbus_error(
            invocation, "org.freedesktop.DBus.Error.UnknownMethod", "Unknown method");
    }
}

GVariant* MenuProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* property, GError**, gpointer) {
    const std::string name = property;
    if (name == "Version") {
        return g_variant_new_uint32(3);
    }
    if (name == "TextDirection") {
        return g_variant_new_string("ltr");
    }
    if (name == "Status") {
        return g_variant_new_string("normal");
    }
    if (name == "IconThemePath") {
        return g_variant_new_strv(nullptr, 0);
    }
    return nullptr;
}

void HostStateRead(GObject* source, GAsyncResult* result, gpointer data) {
    const GVariantPtr reply(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr));
    if (reply != nullptr) {
        GVariant* value = nullptr;
        g_variant_get(reply.get(), "(v)", &value);
        const GVariantPtr held(value);
        if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) {
            SetHostPresent(Of(data), g_variant_get_boolean(value) != FALSE);
        }
    }
    DropReference(data);
}

void WatcherAppeared(GDBusConnection* connection, const gchar*, const gchar*, gpointer data) {
    Shared& shared = Of(data);
    std::string busName;
    {
        const std::lock_guard guard(shared.lock);
        busName = shared.busName;
    }
    g_dbus_connection_call(
        connection, StatusNotifierItem::kWatcherName, StatusNotifierItem::kWatcherPath,
        kWatcherInterface, "RegisterStatusNotifierItem", g_variant_new("(s)", busName.c_str()),
        nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr, nullptr);
    g_dbus_connection_call(
        connection, StatusNotifierItem::kWatcherName, StatusNotifierItem::kWatcherPath,
        kPropertiesInterface, "Get",
        g_variant_new("(ss)", kWatcherInterface, "IsStatusNotifierHostRegistered"),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, HostStateRead,
        NewReference(*static_cast<std::shared_ptr<Shared>*>(data)));
}

void WatcherVanished(GDBusConnection*, const gchar*, gpointer data) {
    SetHostPresent(Of(data), false);
}

void HostSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                GVariant*, gpointer data) {
    SetHostPresent(Of(data), std::string(signal) == "StatusNotifierHostRegistered");
}

}  // namespace

StatusNotifierItem::StatusNotifierItem(BusConnection& bus) : bus_(bus) {}

StatusNotifierItem::~StatusNotifierItem() {
    Remove();
}

bool StatusNotifierItem::Add(TrayIconInfo info, TrayEvents events) {
    if (!bus_.IsOpen()) {
        return false;
    }
    if (IsShown()) {
        return true;
    }
    {
        const std::lock_guard guard(shared_->lock);
        shared_->info = std::move(info);
        shared_->events = std::move(events);
        static std::atomic<int> instances{0};
        shared_->busName = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" +
                           std::to_string(++instances);
        shared_->connection = bus_.Get();
    }
    bool exported = false;
    bus_.Run([&] {
        GDBusConnection* connection = bus_.Get();
        GDBusNodeInfo* node = Introspection();
        static const GDBusInterfaceVTable itemTable{ItemCall, ItemProperty, nullptr, {}};
        static const GDBusInterfaceVTable menuTable{MenuCall, MenuProperty, nullptr, {}};
        itemObject_ = g_dbus_connection_register_object(
            connection, kItemPath, g_dbus_node_info_lookup_interface(node, kItemInterface),
            &itemTable, NewReference(shared_), DropReference, nullptr);
        menuObject_ = g_dbus_connection_register_object(
            connection, kMenuPath, g_dbus_node_info_lookup_interface(node, kMenuInterface),
            &menuTable, NewReference(shared_), DropReference, nullptr);
        exported = itemObject_ != 0 && menuObject_ != 0;
        ownerId_ =
            g_bus_own_name_on_connection(connection, BusName().c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                         nullptr, nullptr, nullptr, nullptr);
        hostRegistered_ = g_dbus_connection_signal_subscribe(
            connection, kWatcherName, kWatcherInterface, "StatusNotifierHostRegistered",
            kWatcherPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, HostSignal, NewReference(shared_),
            DropReference);
        hostUnregistered_ = g_dbus_connection_signal_subscribe(
            connection, kWatcherName, kWatcherInterface, "StatusNotifierHostUnregistered",
            kWatcherPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, HostSignal, NewReference(shared_),
            DropReference);
        // Registers now when a watcher runs, and again whenever one (re)starts.
        watcherWatch_ = g_bus_watch_name_on_connection(
            connection, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE, WatcherAppeared,
            WatcherVanished, NewReference(shared_), DropReference);
    });
    const std::lock_guard guard(shared_->lock);
    shared_->shown = exported;
    return exported;
}

void StatusNotifierItem::Remove() {
    if (bus_.IsOpen()) {
        bus_.Run([this] {
            GDBusConnection* connection = bus_.Get();
            if (watcherWatch_ != 0) {
                g_bus_unwatch_name(std::exchange(watcherWatch_, 0));
            }
            for (unsigned* subscription : {&hostRegistered_, &hostUnregistered_}) {
                if (*subscription != 0) {
                    g_dbus_connection_signal_unsubscribe(connection,
                                                         std::exchange(*subscription, 0));
                }
            }
            for (unsigned* object : {&itemObject_, &menuObject_}) {
                if (*object != 0) {
                    g_dbus_connection_unregister_object(connection, std::exchange(*object, 0));
                }
            }
            // Releasing the name tells the watcher that the item is gone.
            if (ownerId_ != 0) {
                g_bus_unown_name(std::exchange(ownerId_, 0));
            }
        });
    }
    const std::lock_guard guard(shared_->lock);
    shared_->shown = false;
    shared_->hostPresent = false;
    shared_->events = {};
}

bool StatusNotifierItem::IsShown() const {
    const std::lock_guard guard(shared_->lock);
    return shared_->shown;
}

bool StatusNotifierItem::HostPresent() const {
    const std::lock_guard guard(shared_->lock);
    return shared_->shown && shared_->hostPresent;
}

std::string StatusNotifierItem::BusName() const {
    const std::lock_guard guard(shared_->lock);
    return shared_->busName;
}

void StatusNotifierItem::SetMenu(std::vector<TrayMenuEntry> menu) {
    unsigned revision = 0;
    {
        const std::lock_guard guard(shared_->lock);
        if (shared_->info.menu == menu) {
            return;
        }
        shared_->info.menu = std::move(menu);
        revision = ++shared_->menuRevision;
        if (!shared_->shown) {
            return;
        }
    }
    bus_.Run([this, revision] {
        g_dbus_connection_emit_signal(bus_.Get(), nullptr, kMenuPath, kMenuInterface,
                                      "LayoutUpdated", g_variant_new("(ui)", revision, 0), nullptr);
    });
}

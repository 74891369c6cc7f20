// The program's tray icon on desktops that show StatusNotifierItems (KDE Plasma, GNOME with the
// AppIndicator extension, XFCE, LXQt ...): an item object on the session bus, registered with the
// desktop's item watcher, with a small menu offered through com.canonical.dbusmenu.
//
// Everything the desktop asks of the item arrives on the bus connection's thread and is handed
// to the callbacks there; they should only post to the window thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lumoui/base/cstring.h"
#include "os/bus_connection.h"

struct TrayMenuEntry {
    int id = 0;
    CString label;

    bool operator==(const TrayMenuEntry&) const = default;
};

// One picture of the icon: ARGB32 pixels, row by row.
struct TrayPixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct TrayIconInfo {
    // The item's id and its tooltip title (the program name).
    CString id;
    CString title;
    // A name from the desktop's icon theme, and the pictures to use where it has none.
    CString iconName;
    std::vector<TrayPixmap> pixmaps;
    std::vector<TrayMenuEntry> menu;
};

struct TrayEvents {
    // Left click (Activate) and right click (ContextMenu) at a screen point.
    std::function<void(int x, int y)> activate;
    std::function<void(int x, int y)> contextMenu;
    // An entry of the bus menu was chosen.
    std::function<void(int id)> menuEntry;
};

class StatusNotifierItem {
public:
    static constexpr const char* kItemPath = "/StatusNotifierItem";
    static constexpr const char* kMenuPath = "/MenuBar";
    static constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
    static constexpr const char* kWatcherPath = "/StatusNotifierWatcher";

    // `bus` must stay open while the item is shown.
    explicit StatusNotifierItem(BusConnection& bus);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Exports the item and its menu, takes the item's bus name and registers with the watcher
    // (now, and again whenever a watcher appears). False when the bus is not open.
    bool Add(TrayIconInfo info, TrayEvents events);
    // Withdraws the item; the watcher drops it.
    void Remove();
    bool IsShown() const;
    // Whether a watcher runs that has a host showing items: without one, nobody sees the icon.
    bool HostPresent() const;
    // The item's bus name ("org.kde.StatusNotifierItem-<pid>-<n>").
    std::string BusName() const;

    // New texts for the menu entries (another language).
    void SetMenu(std::vector<TrayMenuEntry> menu);

    // What the bus callbacks use; it stays alive until the last of them has been released, so
    // a callback that was already queued when the item went finds it still there.
    struct Shared {
        std::mutex lock;
        TrayIconInfo info;
        TrayEvents events;
        unsigned menuRevision = 1;
        bool shown = false;
        bool hostPresent = false;
        std::string busName;
        GDBusConnection* connection = nullptr;
    };

private:
    BusConnection& bus_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    // Bus resources, touched on the bus thread only.
    unsigned itemObject_ = 0;
    unsigned menuObject_ = 0;
    unsigned ownerId_ = 0;
    unsigned watcherWatch_ = 0;
    unsigned hostRegistered_ = 0;
    unsigned hostUnregistered_ = 0;
};

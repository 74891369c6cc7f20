// hidlist [--simulate] [config.xml]: every HID interface hidapi (or the simulated keyboard)
// enumerates, with its ids, usage, interface, bus, Windows-form name, and whether the device
// catalogue names it. For users who find that Brimlow does not see their keyboard.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "device/catalogue/catalogue_reader.h"
#include "device/catalogue/match_entry_collector.h"
#include "device/hid/hid_device_manager.h"
#include "device/hid/hidapi_backend.h"
#include "device/hid/real_sleeper.h"
#include "device/sim/simulated_hid_backend.h"

namespace {

// Any bus value not listed prints "unknown".
const char* BusName(HidBus bus) {
    switch (bus) {
        case HidBus::Usb:
            return "usb";
        case HidBus::Bluetooth:
            return "bluetooth";
        case HidBus::I2c:
            return "i2c";
        case HidBus::Spi:
            return "spi";
        default:
            return "unknown";
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool simulate = false;
    CString cataloguePath = CatalogueFilePath();
    // Every argument that is not an option is taken as the catalogue path, so the last one wins.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--simulate") == 0) {
            simulate = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            // --help prints the usage and exits with 0 before any backend is made.
            std::printf("usage: %s [--simulate] [config.xml]\n", argv[0]);
            return 0;
        } else {
            cataloguePath = Utf8ToWide(argv[i]);
        }
    }

    // The backend is shared by the manager and by the direct Enumerate and Open calls below.
    std::shared_ptr<HidBackend> backend;
    if (simulate) {
        backend = MakeSimulatedKeyboardBackend();
    } else {
        backend = std::make_shared<HidapiBackend>();
    }
    HidDeviceManager manager(backend, RealSleeper::Shared());
    DeviceCatalogue catalogue;
    MatchEntryCollector collector;
    // A failed load only prints a note; the listing still runs with whatever entries the collector
    // holds.
    if (!LoadCatalogue(cataloguePath, catalogue, collector)) {
        std::printf("catalogue %s not read: no interface counts as catalogued\n",
                    WideToUtf8(cataloguePath).c_str());
    }
    // The manager must receive every match entry before IsCatalogued is asked.
    for (const MatchEntry& entry : collector.entries) {
        manager.AddMatchEntry(entry);
    }

    // Interfaces are enumerated on the backend directly; the manager is used only to decide
    // whether each interface is catalogued.
    const std::vector<HidInterfaceInfo> interfaces = backend->Enumerate();
    if (interfaces.empty()) {
        std::printf("no HID interfaces found\n");
    }
    for (const HidInterfaceInfo& info : interfaces) {
        // An interface is judged by its vendor id, product id and product string.
        const bool catalogued = manager.IsCatalogued(info.vendorId, info.productId, info.product);
        // Opening tells whether the udev rules let this user at the keyboard.
        std::string access;
        if (catalogued) {
            // Only catalogued interfaces are opened; on failure the backend's last error is
            // printed after the catalogued mark.
            if (backend->Open(info.path)) {
                access = ", opens";
            } else {
                access = ", cannot be opened: " + WideToUtf8(backend->LastError());
            }
        }
        // Ids and usages print as four hex digits, so a value of 0x1 appears as 0001.
        std::printf(
            "%s\n  %s\n  vid %04X pid %04X release %04X usage page %04X usage %04X "
            "interface %d bus %s\n  product \"%s\"  %s%s\n",
            info.path.c_str(), info.interfaceName.c_str(), info.vendorId, info.productId,
            info.release, info.usagePage, info.usage, info.interfaceNumber, BusName(info.bus),
            WideToUtf8(info.product).c_str(), catalogued ? "catalogued" : "not catalogued",
            access.c_str());
    }
    // The exit status is 0 even when the catalogue was not read or nothing was found.
    return 0;
}

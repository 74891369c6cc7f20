/*
 * Upper-cases the interface name, scans the catalogue's modes under the shared lock and, once the
 * lock is released, passes one event to the command queue.
 */
#include "device/hid/device_notification_handler.h"

#include <cwctype>

#include "os/hid_interface_name.h"

bool DeviceNotificationHandler::OnDeviceChange(DeviceChange change, const CString& interfaceName) {
    CString name = interfaceName;
    for (wchar_t& c : name) {
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    }
    DeviceEventKind kind = DeviceEventKind::Arrival;
    int value = 0;
    {
        const std::lock_guard lock(modesLock_);
        // An empty fragment never matches, although find would report an empty string at position
        // 0.
        const auto matches = [&](const CatalogueRecord& record) {
            return !record.interfaceFragment.empty() &&
                   name.find(record.interfaceFragment) != CString::npos;
        };
        auto record = modes_.begin();
        if (change == DeviceChange::Arrival) {
            if (name.find(kLowEnergyHidService) != CString::npos) {
                return false;
            }
            while (record != modes_.end() && !matches(*record)) {
                ++record;
            }
            if (record == modes_.end()) {
                return false;
            }
            value = record->deviceType;
        } else {
            // Requiring the connected mark means a second removal notice for the same interface,
            // after its mark is cleared, queues nothing; arrivals leave the marks to the refresh.
            while (record != modes_.end() && !(record->connected != 0 && matches(*record))) {
                ++record;
            }
            if (record == modes_.end()) {
                return false;
            }
            record->connected = 0;
            kind = DeviceEventKind::Removal;
            value = record->connectionMode;
        }
    }
    queue_.QueueDeviceCommand(kind, value);
    return true;
}

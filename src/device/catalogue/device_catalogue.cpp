/*
 * Scans keyboards in file order and returns a pointer into the vector, valid only until the vector
 * changes.
 */
#include "device/catalogue/device_catalogue.h"

const CatalogueRecord* DeviceCatalogue::KeyboardOfType(int deviceType) const {
    for (const CatalogueRecord& keyboard : keyboards) {
        if (keyboard.deviceType == deviceType) {
            return &keyboard;
        }
    }
    return nullptr;
}

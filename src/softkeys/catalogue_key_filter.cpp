/*
 * Builds the running key filter from the catalogue's match entries. Each distinct vendor/product
 * pair is listed once, in the order first seen, for an evdev source. Input not kept by the filter
 * passes through the program-wide uinput device.
 */
#include "softkeys/catalogue_key_filter.h"

#include <algorithm>

#include "os/evdev_keyboard_source.h"
#include "os/uinput_device.h"

std::unique_ptr<HidUsbFilter> MakeCatalogueKeyFilter(const std::vector<MatchEntry>& entries) {
    std::vector<KeyboardId> keyboards;
    for (const MatchEntry& entry : entries) {
        const KeyboardId id{entry.vendorId, entry.productId};
        if (std::find(keyboards.begin(), keyboards.end(), id) == keyboards.end()) {
            keyboards.push_back(id);
        }
    }
    return std::make_unique<HidUsbFilter>(
        std::make_unique<EvdevKeyboardSource>(std::move(keyboards)), UinputDevice::Shared());
}

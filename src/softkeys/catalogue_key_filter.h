// The key filter of the running program: the input nodes of the keyboards that the device
// catalogue names, passing on through the program-wide uinput device.
#pragma once

#include <memory>
#include <vector>

#include "device/catalogue/match_entry.h"
#include "softkeys/hid_usb_filter.h"

std::unique_ptr<HidUsbFilter> MakeCatalogueKeyFilter(const std::vector<MatchEntry>& entries);

// What the main window shows after a device refresh, decided from what the refresh found, and
// which keyboard type the program addresses from then on.
#pragma once

#include <vector>

#include "device/catalogue/catalogue_record.h"
#include "device/hid/device_refresh_result.h"

// Language texts of the home page's status title.
inline constexpr int kKeyboardPresentText = 60;
inline constexpr int kNoKeyboardText = 61;

struct ConnectionView {
    // The status title's text.
    int statusText = kNoKeyboardText;
    // The tab bar and the page areas are shown, with the first page selected and its title;
    // otherwise they are hidden, tab item 0 is selected and the page title is cleared.
    bool pagesShown = false;
    // The keyboard is ready: its firmware check and the full write follow.
    bool keyboardReady = false;

    bool operator==(const ConnectionView&) const = default;
};

// From a refresh: no keyboard shows text 61 with the pages hidden; a keyboard on a wireless
// link whose catalogue record is not marked connected does the same; any other keyboard shows
// text 60 with the pages, and is ready.
ConnectionView DecideConnection(const DeviceRefreshResult& refresh);

// The keyboard type to address after a refresh: the current type while one of its connection
// modes is connected, else the type of the first connected mode in catalogue order, else the
// current type (nothing connected: the pages of the last keyboard stay loaded, hidden).
int ChooseDeviceType(int currentType, const std::vector<CatalogueRecord>& modes);

// The tab item of the first page after home for a page mask: keys, macros, lighting, then
// settings (5), which every keyboard has.
int FirstPageTab(int pageMask);

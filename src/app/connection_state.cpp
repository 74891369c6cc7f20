/*
 * Decides, without keeping any state, what the main window shows after a device refresh, which
 * keyboard type to address next, and which page tab comes first for a page mask.
 */
#include "app/connection_state.h"

#include "keys/layout_settings.h"

ConnectionView DecideConnection(const DeviceRefreshResult& refresh) {
    ConnectionView view;
    if (!refresh.devicePresent) {
        return view;
    }
    const bool wireless = refresh.connectionMode == 1 || refresh.connectionMode == 2;
    if (wireless && !refresh.catalogueDeviceConnected) {
        return view;
    }
    view.statusText = kKeyboardPresentText;
    view.pagesShown = true;
    view.keyboardReady = true;
    return view;
}

int ChooseDeviceType(int currentType, const std::vector<CatalogueRecord>& modes) {
    int first = 0;
    for (const CatalogueRecord& mode : modes) {
        if (mode.connected == 0) {
            continue;
        }
        if (mode.deviceType == currentType) {
            return currentType;
        }
        // Only the first connected mode in catalogue order is kept as the fallback: with current
        // type 7 and connected modes of types 3 and then 5, the result is 3.
        if (first == 0) {
            first = mode.deviceType;
        }
    }
    return first != 0 ? first : currentType;
}

int FirstPageTab(int pageMask) {
    for (const TabItemPage& page : kTabItemPages) {
        if (page.tabItem <= 3 && (pageMask & page.pageBit) != 0) {
            return page.tabItem;
        }
    }
    return 5;
}

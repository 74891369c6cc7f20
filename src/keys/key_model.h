// The key model of the keyboard type in force: which pages it needs, its features, firmware
// and lighting, where its keys sit on the picture, in the device tables and in the key grid.
// Loading a layout replaces it whole (KeyLayoutSwitch); readers keep the snapshot they took.
#pragma once

#include <vector>

#include "device/protocol/key_position_map.h"
#include "keys/key_grid.h"
#include "keys/key_item.h"
#include "keys/key_layout.h"
#include "keys/layout_settings.h"
#include "lumoui/base/cstring.h"

// The device type in force before any keyboard is known.
inline constexpr int kDefaultDeviceType = 201;

struct KeyModel {
    // The catalogued keyboard it describes; its name also names the database file.
    int deviceType = kDefaultDeviceType;
    CString keyboardName;
    // The catalogue's device info: the layout file's base name.
    CString layoutName;

    int pageMask = kInitialPageMask;
    bool sleepTime = false;
    FirmwareOffer firmware;
    LightSettings light;
    KeyboardPictureInfo picture;
    // Key code to position index, for every per-key device table. Both maps hold key_index.
    KeyPositionMap positions;
    KeyPositionMap lightPositions;
    KeyGrid grid;
    // In file order.
    std::vector<KeyItem> keys;

    bool HasPage(int pageBit) const { return (pageMask & pageBit) != 0; }
    // The key with that code, or none.
    const KeyItem* FindKey(int code) const;
};

// The model once `layout` is loaded over `previous` for a keyboard: keys, maps, grid and
// picture come from the layout; the page mask, the sleep-time flag and the light settings are
// replaced only when the layout has their element, else kept. The firmware offer is always
// the layout's, none without a `firmware` element, so another keyboard's firmware is never
// offered.
KeyModel BuildKeyModel(const KeyModel& previous, const KeyLayout& layout, int deviceType,
                       const CString& keyboardName, const CString& layoutName);

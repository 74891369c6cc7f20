// A layout file as read: each part the file has, and its sound keys. Parts the file lacks are
// empty, so that loading it keeps what the key model had (see BuildKeyModel).
#pragma once

#include <optional>
#include <vector>

#include "keys/key_grid.h"
#include "keys/key_item.h"
#include "keys/layout_settings.h"

struct KeyLayout {
    // From `menu`: 0x41, plus the macro and light page bits.
    std::optional<int> pageMask;
    // From `function`.
    std::optional<bool> sleepTime;
    std::optional<FirmwareOffer> firmware;
    std::optional<LightSettings> light;
    // From `Keyboard`.
    std::optional<KeyboardPictureInfo> picture;
    // The keys with their cells, and the row and column counts of `Keyboard`.
    KeyGrid grid;
    // The sound keys in file order: codes and position indexes each used once.
    std::vector<KeyItem> keys;
    // `key` elements left out because their code, position or rectangle was unsound or taken.
    int skippedKeys = 0;

    // A layout without a single sound key describes no keyboard and replaces nothing.
    bool IsSound() const { return !keys.empty(); }
};
